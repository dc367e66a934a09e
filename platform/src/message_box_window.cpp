/*
 * Lays out, draws and runs a message box with a single OK button in an SDL window of its own. The
 * constructor wraps the text, derives the box size and the places of text and button from it, and
 * shows the finished window. Paint draws the current state onto an off-screen canvas and Present
 * copies that canvas to the window, so an exposure needs no new drawing, while a change of state
 * needs both, in that order. HandleEvent arms the button on a press and closes the box on the
 * matching release.
 */
#include "platform/message_box_window.h"

#include "platform/font_face.h"
#include "platform/os_error.h"
#include "platform/text_wrap.h"
#include "platform/utf8.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kMargin = 20;
constexpr int kMaxTextWidth = 420; // wider lines are hard to read at a glance
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 18;  // between the text and the button
constexpr int kScreenRoom = 80; // kept free above and below a box as tall as the screen

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kBackground{240, 240, 240};
constexpr Rgb kFrame{160, 160, 160};
constexpr Rgb kTextColour{30, 30, 30};
constexpr Rgb kButtonFace{225, 225, 225};
constexpr Rgb kButtonFacePressed{204, 228, 247};
constexpr Rgb kButtonBorder{0, 120, 215}; // the default button's accent

const std::u32string kButtonLabel = U"OK";
const std::u32string kEllipsis = U"\u2026";

int WidthOf(const TFontFace& face, std::u32string_view text) {
    return face.TextWidth(text, TGlyphRendering::Antialiased);
}

// The usable area of the display owner is on (or of the first display).
SDL_Rect UsableBounds(SDL_Window* owner) {
    // SDL answers a negative index when it cannot tell the display; the first one stands in then.
    const int display = owner ? std::max(SDL_GetWindowDisplayIndex(owner), 0) : 0;
    // These bounds remain in force when the query below fails.
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(display, &bounds);
    return bounds;
}

void Fill(SDL_Surface* surface, SDL_Rect rect, Rgb colour) {
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
}

// A one-pixel outline just inside rect.
void Outline(SDL_Surface* surface, SDL_Rect rect, Rgb colour) {
    Fill(surface, {rect.x, rect.y, rect.w, 1}, colour);
    Fill(surface, {rect.x, rect.y + rect.h - 1, rect.w, 1}, colour);
    Fill(surface, {rect.x, rect.y, 1, rect.h}, colour);
    Fill(surface, {rect.x + rect.w - 1, rect.y, 1, rect.h}, colour);
}

// Weighs the two channel values by coverage, 0 to 255; the 127 rounds to the nearest. Under 240,
// over 30 and coverage 128 give (30480 + 3840 + 127) / 255 = 135. Coverage 0 leaves under as it
// was and 255 gives over exactly.
std::uint8_t Mix(std::uint8_t under, std::uint8_t over, unsigned coverage) {
    return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

// Draws text antialiased onto an ARGB8888 surface, its baseline at y, starting at x.
void DrawText(SDL_Surface* surface, const TFontFace& face, std::u32string_view text, int x, int y,
              Rgb colour) {
    auto* const pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (const char32_t c : text) {
        // A character with no glyph is skipped and takes no room on the line.
        const std::optional<TGlyphImage> glyph = face.RenderGlyph(c, TGlyphRendering::Antialiased);
        if (!glyph)
            continue;
        for (int row = 0; row < glyph->Height; ++row) {
            // Top counts upwards from the baseline while rows count downwards: with the baseline
            // at 100 and Top 12, the first row lands on 88.
            const int py = y - glyph->Top + row;
            if (py < 0 || py >= surface->h)
                continue;
            // The pitch is in bytes and may exceed four times the width, so the row is found in
            // bytes before the cast to pixels.
            auto* const line = reinterpret_cast<std::uint32_t*>(pixels + py * surface->pitch);
            for (int col = 0; col < glyph->Width; ++col) {
                const int px = x + glyph->Left + col;
                const unsigned a = glyph->Coverage[static_cast<std::size_t>(row) * glyph->Width +
                                                   static_cast<std::size_t>(col)];
                // Parts of a glyph outside the surface are cut off here; writing them would run
                // into a neighbouring row or out of the pixel memory.
                if (px < 0 || px >= surface->w || a == 0)
                    continue;
                std::uint8_t r, g, b;
                // The colour already there is blended in, so the background must be filled before
                // the text is drawn.
                SDL_GetRGB(line[px], surface->format, &r, &g, &b);
                line[px] = SDL_MapRGB(surface->format, Mix(r, colour.r, a), Mix(g, colour.g, a),
                                      Mix(b, colour.b, a));
            }
        }
        x += glyph->Advance;
    }
}

bool Contains(const SDL_Rect& rect, int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &rect);
}

bool ClosesTheBox(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

} // namespace

TMessageBoxWindow::TMessageBoxWindow(const TFontFace& face, const std::string& caption,
                                     const std::string& text, SDL_Window* owner)
    : face_(face) {
    const SDL_Rect screen = UsableBounds(owner);
    const int lineHeight = std::max(face.LineHeight(), 1);

    // A box taller than the screen would hide its button: the lines that do not fit give way
    // to an ellipsis.
    const int fixedHeight = 2 * kMargin + kButtonGap + kButtonHeight + kScreenRoom;
    // On a screen 768 high with lines of 20, the fixed parts take 166 and (768 - 166) / 20 leaves
    // 30 lines. At least one is kept, which also stops a negative number from turning into a huge
    // unsigned one.
    const auto maxLines =
        static_cast<std::size_t>(std::max((screen.h - fixedHeight) / lineHeight, 1));
    lines_ = WrapText(
        DecodeUtf8(text), kMaxTextWidth,
        [&](char32_t c) { return WidthOf(face, std::u32string_view(&c, 1)); }, maxLines, kEllipsis);

    int textWidth = 0;
    for (const std::u32string& line : lines_)
        textWidth = std::max(textWidth, WidthOf(face, line));
    // A text 300 wide gives a box of 340; one 100 wide would give 140, so the minimum of 240
    // applies.
    const int width = std::max({textWidth + 2 * kMargin, kButtonWidth + 2 * kMargin, kMinWidth});
    const int textHeight = static_cast<int>(lines_.size()) * lineHeight;
    const int height = kMargin + textHeight + kButtonGap + kButtonHeight + kMargin;
    // The y is the first line's baseline, not its top. The block of text is centred by its widest
    // line, and shorter lines start at the same x.
    textOrigin_ = {(width - textWidth) / 2, kMargin + face.Ascent()};
    button_ = {(width - kButtonWidth) / 2, kMargin + textHeight + kButtonGap, kButtonWidth,
               kButtonHeight};

    // DrawText writes whole 32-bit pixels, so the format must stay 32 bits deep. The canvas comes
    // before the window because the destructor does not run when a constructor throws: a failure
    // here leaves no window behind.
    canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas_)
        RaiseLastSDLError("Cannot draw the message box");

    // Centred over the owner's client area, or over the screen; kept on the screen.
    int x = screen.x + (screen.w - width) / 2;
    int y = screen.y + (screen.h - height) / 2;
    if (owner) {
        int ownerX = 0, ownerY = 0, ownerW = 0, ownerH = 0;
        SDL_GetWindowPosition(owner, &ownerX, &ownerY);
        SDL_GetWindowSize(owner, &ownerW, &ownerH);
        x = ownerX + (ownerW - width) / 2;
        y = ownerY + (ownerH - height) / 2;
    }
    // On a screen 1024 wide, a box 300 wide asked for at 900 moves to 724. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp forbids; a box wider than the
    // screen starts at its left edge.
    x = std::clamp(x, screen.x, std::max(screen.x, screen.x + screen.w - width));
    y = std::clamp(y, screen.y, std::max(screen.y, screen.y + screen.h - height));

    // No SDL_WINDOW_OPENGL, and no accelerated window surface either: SDL would draw that with
    // a GL context of its own, made current in place of the main window's.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    // Created hidden, so that the canvas is painted before the window is first seen.
    window_ = SDL_CreateWindow(caption.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
    if (!window_)
        RaiseLastSDLError("Cannot create the message box \"" + caption + "\"");
    if (owner)
        SDL_SetWindowModalFor(window_, owner);
    Paint();
    SDL_ShowWindow(window_);
    Present();
}

// SDL frees the surface that Present draws to along with the window.
TMessageBoxWindow::~TMessageBoxWindow() {
    SDL_DestroyWindow(window_);
}

std::uint32_t TMessageBoxWindow::WindowID() const {
    return SDL_GetWindowID(window_);
}

// Key and mouse exclude each other: whichever arms the button first keeps it, and a press of the
// other kind is ignored meanwhile. A press alone never closes the box, so its release cannot stray
// to the window beneath.
void TMessageBoxWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            Close();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Present();
        break;
    case SDL_KEYDOWN:
        if (ClosesTheBox(event.key.keysym.sym) && !armedByMouse_) {
            // The scancode names the physical key, so the release is matched by key and not by
            // what it types. Repeats of the hold store the same value again and draw nothing new.
            armedByKey_ = event.key.keysym.scancode;
            SetButtonDown(true);
        }
        break;
    case SDL_KEYUP:
        // SDL_SCANCODE_UNKNOWN means that no key has armed the button; without the second test, a
        // release carrying that very code would close the box.
        if (event.key.keysym.scancode == armedByKey_ && armedByKey_ != SDL_SCANCODE_UNKNOWN)
            Close();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && armedByKey_ == SDL_SCANCODE_UNKNOWN &&
            Contains(button_, event.button.x, event.button.y)) {
            armedByMouse_ = true;
            SetButtonDown(true);
        }
        break;
    case SDL_MOUSEMOTION:
        // Dragging off the button lifts it and dragging back presses it again; the mouse stays
        // armed throughout.
        if (armedByMouse_)
            SetButtonDown(Contains(button_, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && armedByMouse_) {
            armedByMouse_ = false;
            SetButtonDown(false);
            // Letting go outside the button calls the click off and leaves the box open.
            if (Contains(button_, event.button.x, event.button.y))
                Close();
        }
        break;
    default:
        break;
    }
}

// Draws only when the state changes, since a drag brings many motion events with the same answer.
void TMessageBoxWindow::SetButtonDown(bool down) {
    if (down == buttonDown_)
        return;
    buttonDown_ = down;
    Paint();
    Present();
}

// Redraws the whole canvas from back to front, as later parts cover earlier ones. The window shows
// nothing of it until Present is called.
void TMessageBoxWindow::Paint() {
    SDL_Surface* const canvas = canvas_.get();
    Fill(canvas, {0, 0, canvas->w, canvas->h}, kBackground);
    Outline(canvas, {0, 0, canvas->w, canvas->h}, kFrame);
    // The same floor of 1 as in the constructor, so the lines fill just the height reserved for
    // them.
    const int lineHeight = std::max(face_.LineHeight(), 1);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        DrawText(canvas, face_, lines_[i], textOrigin_.x,
                 textOrigin_.y + static_cast<int>(i) * lineHeight, kTextColour);

    Fill(canvas, button_, buttonDown_ ? kButtonFacePressed : kButtonFace);
    Outline(canvas, button_, kButtonBorder);
    // The label's capitals centred in the button.
    int capHeight = 0;
    // The greatest Top among the label's glyphs is their height above the baseline. With 12 in a
    // button 28 high, the baseline falls 20 below the button's top, leaving 8 free above and 8
    // below.
    for (const char32_t c : kButtonLabel)
        if (const auto glyph = face_.RenderGlyph(c, TGlyphRendering::Antialiased))
            capHeight = std::max(capHeight, glyph->Top);
    DrawText(canvas, face_, kButtonLabel,
             button_.x + (button_.w - WidthOf(face_, kButtonLabel)) / 2,
             button_.y + (button_.h + capHeight) / 2, kTextColour);
}

void TMessageBoxWindow::Present() {
    // The window's surface goes with any change of its size; it is asked for afresh each time.
    SDL_Surface* const target = SDL_GetWindowSurface(window_);
    if (!target)
        return; // nothing can be shown now; the next exposure tries again
    SDL_BlitSurface(canvas_.get(), nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_);
}
