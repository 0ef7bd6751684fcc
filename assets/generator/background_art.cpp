#include "background_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace duovak {

namespace {

constexpr int kWidth = 975;
constexpr int kHeight = 695;

struct Vortex {
    double x, y;   // centre, in pixels
    double radius; // how far the twist reaches
    double turn;   // twist at the centre, in radians
};

struct Rgb {
    double r, g, b;
};

// The three ribbon colours, repeating across the picture.
constexpr std::array<Rgb, 3> kRibbons{{
    {255, 105, 180}, // pink
    {222, 20, 40},   // red
    {160, 226, 24},  // lime green
}};

std::vector<Vortex> makeVortices() {
    // A fixed seed and std::mt19937's fixed sequence keep the picture the
    // same on every machine; only the raw 32-bit outputs are used, since the
    // standard distributions differ between libraries.
    std::mt19937 random(19700101u);
    auto unit = [&random] { return static_cast<double>(random()) / 4294967296.0; };
    std::vector<Vortex> vortices;
    for (int i = 0; i < 7; ++i) {
        Vortex v{};
        v.x = (0.05 + 0.9 * unit()) * kWidth;
        v.y = (0.05 + 0.9 * unit()) * kHeight;
        v.radius = 130.0 + 130.0 * unit();
        v.turn = (1.8 + 1.6 * unit()) * (i % 2 == 0 ? 1.0 : -1.0);
        vortices.push_back(v);
    }
    return vortices;
}

// Twists the point around each vortex in turn; straight stripes seen through
// these twists become swirls.
void twist(const std::vector<Vortex>& vortices, double& x, double& y) {
    for (const Vortex& v : vortices) {
        const double dx = x - v.x;
        const double dy = y - v.y;
        const double d2 = (dx * dx + dy * dy) / (v.radius * v.radius);
        const double angle = v.turn * std::exp(-d2);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        x = v.x + c * dx - s * dy;
        y = v.y + s * dx + c * dy;
    }
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Colour of one sample point: the ribbon it lies in, darkened by a halftone
// dot whose size follows the position across the ribbon, as in a printed
// comic's shading.
Rgb sample(const std::vector<Vortex>& vortices, double px, double py) {
    double x = px;
    double y = py;
    twist(vortices, x, y);

    constexpr double kStripe = 46.0;
    const double slope = 0.38;
    const double across = (x * std::cos(slope) + y * std::sin(slope)) / kStripe +
                          0.35 * std::sin(y / 140.0) + 0.25 * std::sin(x / 210.0);
    const double band = std::floor(across);
    const double within = across - band;
    const int ribbon = static_cast<int>(((static_cast<long>(band) % 3) + 3) % 3);
    Rgb colour = kRibbons[ribbon];

    // A thin dark seam between ribbons keeps them apart.
    const double seam = std::min(within, 1.0 - within);
    if (seam < 0.045)
        return {20, 10, 16};

    // Halftone on a 45-degree screen in picture space (not twisted), so the
    // dots stay round and evenly spaced.
    constexpr double kScreen = 9.0;
    const double u = (px + py) / (kScreen * std::sqrt(2.0));
    const double v = (px - py) / (kScreen * std::sqrt(2.0));
    const double du = u - std::round(u);
    const double dv = v - std::round(v);
    const double distance = std::sqrt(du * du + dv * dv) * kScreen;
    const double shade = smoothstep(0.35, 0.98, within);
    const double dotRadius = 0.62 * kScreen * shade;
    if (distance < dotRadius)
        return {0, 0, 0};
    return colour;
}

} // namespace

QImage drawBackground(int scale) {
    const std::vector<Vortex> vortices = makeVortices();
    const int width = kWidth * scale;
    const int height = kHeight * scale;
    QImage image(width, height, QImage::Format_RGB888);
    constexpr int kSub = 4; // samples per pixel along each axis, for smooth edges
    // The samples of pixel (x, y) lie in the square of the design at
    // (x / scale, y / scale), 1 / scale wide; dividing by 1 is exact, so at
    // scale 1 this is the picture as it always was, bit for bit.
    const double divisor = scale;
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgb c = sample(vortices, (x + (sx + 0.5) / kSub) / divisor,
                                         (y + (sy + 0.5) / kSub) / divisor);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            constexpr double n = kSub * kSub;
            line[3 * x] = static_cast<uchar>(std::lround(r / n));
            line[3 * x + 1] = static_cast<uchar>(std::lround(g / n));
            line[3 * x + 2] = static_cast<uchar>(std::lround(b / n));
        }
    }
    return image;
}

} // namespace duovak
