// Where the user keeps a kind of file the program saves (pictures for the screenshots; videos
// are the same rule with other names): the folder the desktop names for it (an XDG_*_DIR
// variable, from the environment or from the user's user-dirs.dirs), else a folder of a fixed
// name in the home folder when it exists, else the working directory.
#pragma once

#include <filesystem>
#include <string_view>

// The names one kind of user folder goes by.
struct TUserFolderKind {
    std::string_view Variable;    // the environment variable: "XDG_PICTURES_DIR"
    std::string_view UserDirsKey; // its line's key in user-dirs.dirs: "XDG_PICTURES_DIR"
    std::string_view InHome;      // the folder in $HOME used otherwise: "Pictures"
};

inline constexpr TUserFolderKind PicturesFolderKind{"XDG_PICTURES_DIR", "XDG_PICTURES_DIR",
                                                    "Pictures"};
// Where moments and recordings go.
inline constexpr TUserFolderKind VideosFolderKind{"XDG_VIDEOS_DIR", "XDG_VIDEOS_DIR", "Videos"};

// The places in order, the first that serves: the absolute folder the environment's
// kind.Variable names; the absolute folder the kind.UserDirsKey line of
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs) names ("$HOME/..." or "/...");
// $HOME/kind.InHome when it is a folder; the working directory. A folder named by either of the
// first two that does not exist is created when its parent folder exists, as the desktop
// creates its own; when its parent does not exist, or it names something that is not a folder,
// or it cannot be created, the next place is tried.
std::filesystem::path UserFolder(const TUserFolderKind& kind);

// UserFolder(PicturesFolderKind).
std::filesystem::path PicturesFolder();
// UserFolder(VideosFolderKind).
std::filesystem::path VideosFolder();
