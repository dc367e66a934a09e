// Video files: what FFmpeg reads back from each kind, names it cannot write, and the files it
// never leaves or replaces (an existing name, an abandoned video, a name taken meanwhile).
#include "platform/file_read.h"
#include "platform/video_writer.h"
#include "video_probe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Both are even, as the writer needs: a width of 321 is refused in a test below.
constexpr std::int32_t kWidth = 320, kHeight = 240;

// A picture like the program's: a smooth sky-like gradient, and a light box that moves right
// with the frame's number.
std::vector<std::uint8_t> Picture(int frame) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Rows are packed from the top, three bytes a pixel: x = 40, y = 120 starts at (120 *
            // 320 + 40) * 3 = 115320.
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            // The box is 60 x 60 pixels and moves 4 to the right each frame: columns 40 to 99 in
            // frame 0, and 156 to 215 in frame 29, still inside the picture.
            const bool box = x >= 40 + 4 * frame && x < 100 + 4 * frame && y >= 120 && y < 180;
            // The gradient stays within a byte: y / 4 is at most 59 and x / 8 at most 39, so red
            // ends at 99, green at 119 and blue at 139.
            p[0] = static_cast<std::uint8_t>(box ? 210 : 40 + y / 4);
            p[1] = static_cast<std::uint8_t>(box ? 190 : 60 + y / 4);
            p[2] = static_cast<std::uint8_t>(box ? 150 : 100 + x / 8);
        }
    return rgb;
}

// Returns the message of the EInOutError that write raises, or "no error". Exceptions of other
// types pass through and fail the test that called it.
std::string WriteErrorOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const EInOutError& e) {
        return e.what();
    }
    return "no error";
}

class VideoWriterTest : public ::testing::Test {
protected:
    VideoWriterTest() { std::filesystem::create_directories(folder); }
    ~VideoWriterTest() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorted because a directory is listed in no particular order.
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorrix-videos-" + std::to_string(::getpid()));
};

} // namespace

TEST_F(VideoWriterTest, EachKindReadsBackAsItsFramesAtItsSizeAndRate) {
    // The second name is in capitals to show that the ending is matched in either case and that
    // the file keeps the name as given. The container strings are FFmpeg's names for its readers,
    // which cover a whole family of formats.
    const struct {
        const char* name;
        const char* codec;
        const char* container;
        bool countsFrames; // MP4 records how many frames a stream has; WebM does not
    } kinds[] = {{"clip.mp4", "h264", "mov,mp4,m4a,3gp,3g2,mj2", true},
                 {"CLIP.WEBM", "vp9", "matroska,webm", false}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::filesystem::path path = folder / kind.name;
        TVideoWriter writer(path, kWidth, kHeight, 10);
        for (int frame = 0; frame < 30; ++frame)
            writer.AddFrame(Picture(frame));
        EXPECT_EQ(writer.FramesWritten(), 30);
        EXPECT_EQ(writer.Finish(), path);
        // Checked while writer still exists, so it is Finish and not the destructor that gives the
        // video its final name.
        EXPECT_EQ(Names(), std::vector<std::string>{kind.name}) << "no temporary file is left";
        // The permissions any new file gets, as a video shared with others needs.
        const ::mode_t mask = ::umask(0);
        ::umask(mask);
        // With a mask of 022 this is 0644. A file left with the owner-only permissions usual for
        // temporary files would fail here.
        EXPECT_EQ(static_cast<::mode_t>(std::filesystem::status(path).permissions()), 0666 & ~mask);

        const TProbedVideo video = ProbeVideo(path);
        EXPECT_EQ(video.Container, kind.container);
        EXPECT_EQ(video.Codec, kind.codec);
        EXPECT_EQ(video.Width, kWidth);
        EXPECT_EQ(video.Height, kHeight);
        EXPECT_DOUBLE_EQ(video.FramesPerSecond, 10.0);
        EXPECT_EQ(video.DecodedFrames, 30);
        if (kind.countsFrames) {
            EXPECT_EQ(video.StreamFrames, 30);
        }
        // The first frame is the first picture, within what the encoder loses.
        ASSERT_FALSE(video.Frames.empty());
        // The encoders are lossy, so the mean and the largest difference have bounds instead of
        // being zero. Swapped channels or a flipped picture would go far beyond them.
        const TPictureDifference d = DifferenceOf(video.Frames.front(), Picture(0));
        EXPECT_LT(d.Mean, 2.0);
        EXPECT_LT(d.Largest, 24);
        // The next kind expects to find its own file alone in the folder.
        std::filesystem::remove(path);
    }
}

TEST_F(VideoWriterTest, NamesItCannotWriteAreToldWithWhatItCanWrite) {
    // The constructor itself raises the error, so a bad name is known before a frame is drawn.
    const std::string avi = WriteErrorOf([&] { TVideoWriter(folder / "clip.avi", 320, 240, 60); });
    EXPECT_EQ(avi, "Cannot write \"" + (folder / "clip.avi").string() +
                       "\": videos are written as .mp4 (H.264) or .webm (VP9); the name ends in "
                       "neither");
    EXPECT_NE(WriteErrorOf([&] { TVideoWriter(folder / "clip", 320, 240, 60); }), "no error");
    const std::string missing =
        WriteErrorOf([&] { TVideoWriter(folder / "no-such-folder" / "clip.mp4", 320, 240, 60); });
    EXPECT_EQ(missing, "Cannot write \"" + (folder / "no-such-folder" / "clip.mp4").string() +
                           "\": No such file or directory");
    // None of the refused names left a file, not even a temporary one.
    EXPECT_TRUE(Names().empty());

    // Each row has one bad number: an odd width, no height, no rate, and a rate of 1001. These
    // raise std::invalid_argument, unlike names that cannot be written, which raise EInOutError.
    for (const auto& [width, height, rate] :
         {std::tuple{321, 240, 60}, {320, 0, 60}, {320, 240, 0}, {320, 240, 1001}})
        EXPECT_THROW(TVideoWriter(folder / "clip.mp4", width, height, rate), std::invalid_argument)
            << width << " x " << height << " at " << rate;
    TVideoWriter writer(folder / "clip.mp4", 320, 240, 60);
    // One row short of the 320 x 240 picture that the writer was made for.
    EXPECT_THROW(writer.AddFrame(std::vector<std::uint8_t>(320 * 239 * 3)), std::invalid_argument);
}

TEST_F(VideoWriterTest, AnExistingFileIsNeverReplaced) {
    const std::filesystem::path path = folder / "clip.mp4";
    std::ofstream(path) << "mine";
    EXPECT_EQ(WriteErrorOf([&] { TVideoWriter(path, 320, 240, 60); }),
              "Cannot write \"" + path.string() +
                  "\": a file of that name exists; it is left as "
                  "it is");

    // One that appears while the video is written stays too, and the video takes the next name.
    const std::filesystem::path later = folder / "later.webm";
    {
        TVideoWriter writer(later, kWidth, kHeight, 10);
        writer.AddFrame(Picture(0));
        // The name was free when the writer was made, so the constructor accepted it. Finish finds
        // it taken and moves on to "later-2.webm" instead of failing, so the finished video is not
        // lost.
        std::ofstream(later) << "theirs";
        EXPECT_EQ(writer.Finish(), folder / "later-2.webm");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"clip.mp4", "later-2.webm", "later.webm"}));
    EXPECT_EQ(ProbeVideo(folder / "later-2.webm").DecodedFrames, 1);
    // The contents show that both files were left alone: "mine" is compared byte by byte, "theirs"
    // by its 6 bytes.
    EXPECT_EQ(ReadWholeFile(path.string(), 100), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(ReadWholeFile(later.string(), 100).size(), 6u);
}

TEST_F(VideoWriterTest, ABareNameIsWrittenInTheWorkingFolderAndToldAsGiven) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        TVideoWriter writer("bare.mp4", kWidth, kHeight, 10);
        writer.AddFrame(Picture(0));
        // The path comes back relative, just as it was given, not joined to the working folder.
        EXPECT_EQ(writer.Finish(), "bare.mp4");
    }
    // Put back before the fixture removes folder, so that the process is not left in a folder that
    // is gone.
    std::filesystem::current_path(before);
    EXPECT_EQ(Names(), std::vector<std::string>{"bare.mp4"});
}

TEST_F(VideoWriterTest, AVideoAbandonedBeforeItsEndLeavesNoFile) {
    {
        TVideoWriter writer(folder / "clip.mp4", kWidth, kHeight, 10);
        for (int frame = 0; frame < 5; ++frame)
            writer.AddFrame(Picture(frame));
        // Counted before Names()[0] is read below, which needs an entry to be there.
        EXPECT_EQ(Names().size(), 1u) << "the video is written under a temporary name";
        EXPECT_NE(Names()[0], "clip.mp4");
    }
    // Finish was not called, so the end of the block destroyed the writer with its video
    // incomplete, and its temporary file went with it.
    EXPECT_TRUE(Names().empty());
}
