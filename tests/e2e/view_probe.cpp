// Reads what the running program shows, for the end-to-end tests: compares screenshots (binary
// PPM, as `import -depth 8 ... ppm:FILE` writes them), finds the boxes' wood in one, and says
// where the scene's camera puts a box of the world in the 640 x 480 window.
//
//   view_probe diff A B X0 Y0 X1 Y1   pixels that differ clearly inside [X0,X1) x [Y0,Y1)
//   view_probe blue A                 pixels of the start-up figure's blue below the text lines
//   view_probe figure A               the same, and where they are: COUNT X Y PX PY, their mean
//                                     place and the one of them nearest it (zeros for none)
//   view_probe near A X Y             how far (X, Y) is from the nearest of those pixels, in
//                                     whole pixels (9999 for none)
//   view_probe black A                pixels that are pure black (a bare X screen's background)
//   view_probe wood A                 extent of the wood-coloured pixels: LEFT RIGHT TOP BOTTOM
//   view_probe box RX RY ZOOM CX CY CZ SX SY SZ
//                                     extent of the box (centre, full size) as the camera turned
//                                     (RX, RY) at ZOOM shows it: LEFT RIGHT TOP BOTTOM
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

Image ReadPPM(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Image image;
    if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P6" ||
        maxValue != 255 || image.width <= 0 || image.height <= 0)
        throw std::runtime_error(path + ": not an 8-bit binary PPM");
    in.get(); // the one whitespace before the pixels
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    if (!in.read(reinterpret_cast<char*>(image.rgb.data()),
                 static_cast<std::streamsize>(image.rgb.size())))
        throw std::runtime_error(path + ": truncated");
    return image;
}

int Difference(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

long CountDiffering(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height)
        throw std::runtime_error("the shots differ in size");
    long count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x)
            count += Difference(a.At(x, y), b.At(x, y)) > 48;
    return count;
}

// The boxes' wood: clearly redder than blue. The sky is grey to blue, the figures' colours here
// blue or pale; the text lines at the top and the logo strip at the bottom right are left out.
bool IsWood(const Image& a, int x, int y) {
    const unsigned char* p = a.At(x, y);
    const bool overlay = y < 90 || (x >= a.width - 150 && y >= a.height - 39);
    return !overlay && p[0] > p[2] + 30 && p[0] > 60;
}

long CountBlack(const Image& a) {
    long count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += a.At(x, y)[0] == 0 && a.At(x, y)[1] == 0 && a.At(x, y)[2] == 0;
    return count;
}

// The start-up figure's blue (its colour is the generator's first three values from seed 0).
bool IsFigureBlue(const Image& a, int x, int y) {
    const unsigned char* p = a.At(x, y);
    return y >= 90 && p[2] > p[0] + 80 && p[2] > p[1] + 80;
}

long CountFigureBlue(const Image& a) {
    long count = 0;
    for (int y = 90; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += IsFigureBlue(a, x, y);
    return count;
}

// The count of the figure's blue pixels, their mean place and the one of them nearest it.
void PrintFigure(const Image& a) {
    long count = 0;
    double sumX = 0, sumY = 0;
    for (int y = 90; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (IsFigureBlue(a, x, y)) {
                ++count;
                sumX += x;
                sumY += y;
            }
    if (count == 0) {
        std::cout << "0 0 0 0 0\n";
        return;
    }
    const double meanX = sumX / count, meanY = sumY / count;
    int nearX = 0, nearY = 0;
    double nearest = 1e18;
    for (int y = 90; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (const double d = std::hypot(x - meanX, y - meanY);
                IsFigureBlue(a, x, y) && d < nearest) {
                nearest = d;
                nearX = x;
                nearY = y;
            }
    std::cout << count << ' ' << std::lround(meanX) << ' ' << std::lround(meanY) << ' ' << nearX
              << ' ' << nearY << '\n';
}

// How far (x0, y0) is from the nearest of the figure's blue pixels.
long DistanceToFigure(const Image& a, int x0, int y0) {
    double nearest = 9999;
    for (int y = 90; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (IsFigureBlue(a, x, y))
                nearest = std::min(nearest, std::hypot(x - x0, y - y0));
    return std::lround(nearest);
}

struct Extent {
    double left, right, top, bottom;
};

void Print(const Extent& e) {
    std::cout << std::lround(e.left) << ' ' << std::lround(e.right) << ' ' << std::lround(e.top)
              << ' ' << std::lround(e.bottom) << '\n';
}

Extent WoodExtent(const Image& a) {
    Extent e{1e9, -1e9, 1e9, -1e9};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (IsWood(a, x, y))
                e = {std::min<double>(e.left, x), std::max<double>(e.right, x),
                     std::min<double>(e.top, y), std::max<double>(e.bottom, y)};
    return e;
}

// The scene's camera: translate (0, -5, zoom), turn rx about x, then ry about y; a 60 degree
// vertical field of view over a 640 x 480 window. Window pixels, x right, y down.
struct Camera {
    double rx, ry, zoom;
    void Project(double x, double y, double z, double& sx, double& sy) const {
        const double pi = std::acos(-1.0);
        const double a = rx * pi / 180, b = ry * pi / 180;
        const double x1 = x * std::cos(b) + z * std::sin(b);
        const double z1 = -x * std::sin(b) + z * std::cos(b);
        const double y2 = y * std::cos(a) - z1 * std::sin(a);
        const double z2 = y * std::sin(a) + z1 * std::cos(a);
        const double ex = x1, ey = y2 - 5, ez = z2 + zoom;
        const double f = 1 / std::tan(30 * pi / 180), aspect = 640.0 / 480.0;
        sx = (f / aspect * ex / -ez + 1) / 2 * 640;
        sy = (1 - f * ey / -ez) / 2 * 480;
    }
};

// Where the camera puts an axis-aligned box (centre, full size): the extent of its corners.
Extent BoxExtent(const Camera& camera, const double centre[3], const double size[3]) {
    Extent e{1e9, -1e9, 1e9, -1e9};
    for (int corner = 0; corner < 8; ++corner) {
        double p[3];
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = centre[axis] + ((corner >> axis & 1) ? 0.5 : -0.5) * size[axis];
        double sx = 0, sy = 0;
        camera.Project(p[0], p[1], p[2], sx, sy);
        e = {std::min(e.left, sx), std::max(e.right, sx), std::min(e.top, sy),
             std::max(e.bottom, sy)};
    }
    return e;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        auto number = [&](int i) { return std::stod(argv[i]); };
        if (command == "diff" && argc == 8)
            std::cout << CountDiffering(ReadPPM(argv[2]), ReadPPM(argv[3]), std::stoi(argv[4]),
                                        std::stoi(argv[5]), std::stoi(argv[6]), std::stoi(argv[7]))
                      << '\n';
        else if (command == "blue" && argc == 3)
            std::cout << CountFigureBlue(ReadPPM(argv[2])) << '\n';
        else if (command == "black" && argc == 3)
            std::cout << CountBlack(ReadPPM(argv[2])) << '\n';
        else if (command == "figure" && argc == 3)
            PrintFigure(ReadPPM(argv[2]));
        else if (command == "near" && argc == 5)
            std::cout << DistanceToFigure(ReadPPM(argv[2]), std::stoi(argv[3]), std::stoi(argv[4]))
                      << '\n';
        else if (command == "wood" && argc == 3)
            Print(WoodExtent(ReadPPM(argv[2])));
        else if (command == "box" && argc == 11) {
            const double centre[3] = {number(5), number(6), number(7)};
            const double size[3] = {number(8), number(9), number(10)};
            Print(BoxExtent({number(2), number(3), number(4)}, centre, size));
        } else {
            std::cerr << "usage: see the comment at the top of view_probe.cpp\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "view_probe: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
