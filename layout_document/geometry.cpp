/*
 * Free helpers with no state of their own: the distance from a point to a line, a
 * segment-against-rectangle test, vector angles and nearness of integer points, and also the
 * program version, a check for a run from the development tree, operating-system version queries,
 * a darker shade of a colour and small string formatters. The geometry is worked in doubles and
 * floats and gives back rounded integers or kTrue/kFalse, while the system queries read from the
 * platform layer.
 */
#include "layout_document/geometry.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/screen.h"

namespace {
// Version 7.0.1 as major × 1000000 + minor × 1000 + revision.
constexpr int32_t kProgramVersionNumber = 7000001;

constexpr int32_t kNearDistance = 20;  // mils
constexpr double kPi = 3.14159;
constexpr double kTwoPi = 6.28318;
constexpr double kUp = 1.570795;    // a quarter turn, as the angles are measured
constexpr double kDown = 4.712385;  // three quarters

// Subtracts in long long so that a - b cannot overflow int32 before the absolute value is taken.
int32_t AbsoluteDifference(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::llabs(static_cast<long long>(a) - b));
}

// Edges count as inside; this assumes left is not above right and top is not above bottom.
bool IsInside(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
}  // namespace

int32_t GetPointToLineDistance(Point a, Point b, Point p) {
    if (a.x == b.x) return AbsoluteDifference(a.x, p.x);
    if (a.y == b.y) return AbsoluteDifference(a.y, p.y);
    // Slopes, intercepts and the foot of the perpendicular are kept in single precision.
    const float m = static_cast<float>(static_cast<double>(b.y - static_cast<double>(a.y)) /
                                       (static_cast<double>(b.x) - a.x));
    const float c = static_cast<float>(a.y - static_cast<double>(m) * a.x);
    // m is not 0 here, because horizontal lines returned earlier, so the perpendicular slope -1/m
    // is finite.
    const float m2 = static_cast<float>(-1.0 / m);
    const float c2 = static_cast<float>(p.y - static_cast<double>(m2) * p.x);
    // The foot is where y = m x + c meets y = m2 x + c2.
    const float footX = static_cast<float>((static_cast<double>(c2) - c) / (static_cast<double>(m) - m2));
    const float footY = static_cast<float>(static_cast<double>(m) * footX + c);
    const double dx = p.x - static_cast<double>(footX);
    const double dy = p.y - static_cast<double>(footY);
    return RoundHalfEven(std::sqrt(dx * dx + dy * dy));
}

// kTrue when the segment touches the rectangle, edges included.
int16_t DoesSegmentCrossRect(const Rect& r, Point a, Point b) {
    // Quick reject: both ends lie beyond the same side.
    if ((a.x < r.left && b.x < r.left) || (a.x > r.right && b.x > r.right) || (a.y < r.top && b.y < r.top) ||
        (a.y > r.bottom && b.y > r.bottom))
        return kFalse;
    if (IsInside(r, a) || IsInside(r, b)) return kTrue;
    if (a.x == b.x) return (a.x >= r.left && a.x <= r.right) ? kTrue : kFalse;
    if (a.y == b.y) return (a.y >= r.top && a.y <= r.bottom) ? kTrue : kFalse;
    const float m = static_cast<float>((static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x));
    const float c = static_cast<float>(a.y - static_cast<double>(m) * a.x);
    const auto yAt = [&](int32_t x) { return static_cast<double>(m) * x + c; };
    const auto xAt = [&](int32_t y) { return (y - static_cast<double>(c)) / m; };
    const auto within = [](double v, int32_t low, int32_t high) { return v >= low && v <= high; };
    // Otherwise the line through a and b is tested against the four edges: the y it has at the
    // left and right x, and the x it has at the top and bottom y.
    if (within(yAt(r.left), r.top, r.bottom) || within(yAt(r.right), r.top, r.bottom) ||
        within(xAt(r.top), r.left, r.right) || within(xAt(r.bottom), r.left, r.right))
        return kTrue;
    return kFalse;
}

// Angle in radians from the positive x axis towards positive y, between 0 and a full turn; (0, 0)
// gives kDown.
double GetVectorAngle(int32_t dx, int32_t dy) {
    if (dx == 0) return dy > 0 ? kUp : kDown;
    const double t = std::atan(static_cast<double>(dy) / dx);
    // Example: dx = -1, dy = 1 gives atan(-1) ≈ -0.785, plus π ≈ 2.356; dx = 1, dy = -1 gives
    // -0.785 plus 2π ≈ 5.498.
    if (dx < 0) return t + kPi;
    return dy >= 0 ? t : t + kTwoPi;
}

// Near means within 20 mils on each axis separately, edges included: a square box, not a circle.
int16_t ArePointsNear(Point p, Point q) {
    return AbsoluteDifference(p.x, q.x) <= kNearDistance && AbsoluteDifference(p.y, q.y) <= kNearDistance
               ? kTrue
               : kFalse;
}

int16_t ArePointsEqual(Point p, Point q) {
    return p == q ? kTrue : kFalse;
}

int32_t GetProgramVersionNumber() {
    return kProgramVersionNumber;
}

int16_t IsRunningInIDE() {
    // A build run from the development tree finds its executable elsewhere than the program folder
    // the platform reports; an installed program finds the two the same.
    std::error_code ec;
    // Reads the running executable's path from /proc; if that read fails, the answer is kFalse.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kFalse;
    return exe.parent_path().string() == platform::GetProgramFolder() ? kFalse : kTrue;
}

// All three pointers must be valid; each receives the matching field of the platform's version.
void GetWindowsVersion(int16_t* platformId, int16_t* major, int16_t* minor) {
    const platform::OsVersion version = platform::GetOsVersion();
    *platformId = version.platform;
    *major = version.major;
    *minor = version.minor;
}

int16_t IsWindows9x() {
    int16_t platformId = 0, major = 0, minor = 0;
    GetWindowsVersion(&platformId, &major, &minor);
    // Ids 0 and 1 count as 9x and every id from 2 up as NT, so exactly one of the two tests holds
    // for any id.
    return platformId < 2 ? kTrue : kFalse;
}

int16_t IsWindowsNT() {
    int16_t platformId = 0, major = 0, minor = 0;
    GetWindowsVersion(&platformId, &major, &minor);
    return platformId > 1 ? kTrue : kFalse;
}

gdi::Colour GetDarkerColor(gdi::Colour colour) {
    const int red = RoundHalfEven(gdi::RedOf(colour) * 5 / 6.0);
    const int green = gdi::GreenOf(colour) * 5 / 6;
    const int blue = gdi::BlueOf(colour) * 5 / 6;
    return gdi::Rgb(red, green, blue);
}

// Only counts above 1 get the suffix; 0 and negative counts get none.
std::string GetPluralSuffix(int16_t count) {
    return count > 1 ? "s" : "";
}

// Drops only the space character; tabs and other white space stay.
std::string RemoveSpaces(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ' ') result.push_back(c);
    return result;
}

// An 8-character id becomes 4-4 with a dash and a 9-character one 4-4-1 (ABCDEFGHJ gives
// ABCD-EFGH-J); any other length comes back unchanged.
std::string FormatOrderID(const std::string& id) {
    if (id.size() == 8) return id.substr(0, 4) + "-" + id.substr(4);
    if (id.size() == 9) return id.substr(0, 4) + "-" + id.substr(4, 4) + "-" + id.substr(8);
    return id;
}
