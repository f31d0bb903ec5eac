// Plane geometry on points in mils or pixels, the program version, drawing-surface helpers, frames,
// the centre mark of pads, corners and edge markers, colour shading and three small text helpers.
// No state of its own.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

int32_t GetPointToLineDistance(Point a, Point b, Point p);
int16_t DoesSegmentCrossRect(const Rect& r, Point a, Point b);
double GetVectorAngle(int32_t dx, int32_t dy);
int16_t ArePointsNear(Point p, Point q);
int16_t ArePointsEqual(Point p, Point q);

int32_t GetProgramVersionNumber();  // 7000001 for version 7.0.1
int16_t IsRunningInIDE();
void GetWindowsVersion(int16_t* platformId, int16_t* major, int16_t* minor);
int16_t IsWindows9x();
int16_t IsWindowsNT();

void CreateMemoryDC(gdi::HDC reference, int32_t width, int32_t height, gdi::HDC* dc, gdi::HBITMAP* bitmap);
void CreateMonoMemoryDC(gdi::HDC reference, int32_t width, int32_t height, gdi::HDC* dc,
                        gdi::HBITMAP* bitmap);
void DeleteMemoryDC(gdi::HDC dc, gdi::HBITMAP bitmap);
// The surfaces every repaint draws through: each keeps its bitmap from one repaint to the next while
// the size stays, with the pixels the last user left (a new bitmap starts black), so a user draws every
// pixel it reads back. Only the DC is deleted.
enum class KeptSurface { OffScreen, Planes, PlanesMask, Count };
gdi::HDC CreateKeptMemoryDC(KeptSurface surface, gdi::HDC reference, int32_t width, int32_t height);
void BlitRect(gdi::HDC source, gdi::HDC dest, const Rect& r);  // right and bottom included
void DrawRaisedFrame(gdi::HDC dc, Rect* r);
void DrawSunkenFrame(gdi::HDC dc, Rect* r);

void UpdateCenterMarkSize();
void DrawCenterMark(gdi::HDC dc, int32_t x, int32_t y);  // with the DC's current pen
gdi::Colour GetDarkerColor(gdi::Colour colour);

std::string GetPluralSuffix(int16_t count);
std::string RemoveSpaces(const std::string& text);
std::string FormatOrderID(const std::string& id);
