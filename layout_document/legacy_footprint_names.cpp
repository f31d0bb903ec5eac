/*
 * Maps each catalogue type number to its description string. The table holds kLegacyFootprintCount
 * + 1 entries with slot 0 empty, so a type number indexes it directly and the types run from 1 to
 * 264. Entries are grouped by family, and each bottom-surface entry directly follows its
 * top-surface one. That puts the bottom copy's description at the top type + 1, which is where
 * DefineBottomSideCopy reads it. LegacyFootprintDescription is the only way out of the table, and
 * it range-checks the type first.
 */
#include "layout_document/legacy_footprint_catalogue.h"

#include <array>

namespace {

// The names of the built-in footprints by type number; old layouts show them as component names.
const std::array<const char*, kLegacyFootprintCount + 1> kDescriptions = {
    "",
    "Cap - 0.1uf axial ceramic, decoupling   (Digi-Key 1210PHCT-ND)",                   // 1
    "Cap - Lead spacing  0.1 inch  (2.5mm)",                                            // 2
    "Cap - Lead spacing  0.177 inch  (4.5mm)",                                          // 3
    "Cap - Lead spacing  0.2 inch  (5mm)",                                              // 4
    "Cap - Lead spacing  0.25 inch",                                                    // 5
    "Cap - Lead spacing  0.3 inch  (7.5mm)",                                            // 6
    "Cap - Lead spacing  0.375 inch",                                                   // 7
    "Cap - Lead spacing  0.4 inch  (10mm)",                                             // 8
    "Cap - Lead spacing  0.5 inch  (12.5mm)",                                           // 9
    "Cap - Lead spacing  0.6 inch  (15mm)",                                             // 10
    "Cap - Lead spacing  0.8 inch  (20mm)",                                             // 11
    "Cap - Axial electrolytic - Lead spacing  0.5 inch",                                // 12
    "Cap - Axial electrolytic - Lead spacing  0.6 inch",                                // 13
    "Cap - Axial electrolytic - Lead spacing  0.7 inch",                                // 14
    "Cap - Axial electrolytic - Lead spacing  0.8 inch",                                // 15
    "Cap - Axial electrolytic - Lead spacing  0.9 inch",                                // 16
    "Cap - Axial electrolytic - Lead spacing  1.2 inch",                                // 17
    "Cap - Axial electrolytic - Lead spacing  1.4 inch",                                // 18
    "Cap - Axial electrolytic - Lead spacing  1.8 inch",                                // 19
    "Cap - Radial electrolytic - Lead spacing  0.079 inch  (2mm)",                      // 20
    "Cap - Radial electrolytic - Lead spacing  0.1 inch  (2.5mm)",                      // 21
    "Cap - Radial electrolytic - Lead spacing  0.138 inch  (3.5mm)",                    // 22
    "Cap - Radial electrolytic - Lead spacing  0.2 inch  (5mm)",                        // 23
    "Cap - Radial electrolytic - Lead spacing  0.3 inch  (7.5mm)",                      // 24
    "Cap - Tantalum - Lead spacing  0.1 inch",                                          // 25
    "Cap - Tantalum - Lead spacing  0.125 inch",                                        // 26
    "Cap - Tantalum - Lead spacing  0.15 inch",                                         // 27
    "Cap - Tantalum - Lead spacing  0.2 inch",                                          // 28
    "Cap - Tantalum - Lead spacing  0.25 inch",                                         // 29
    "Connector - BNC   (Amphenol 31-5431-2010,  Digi-Key ARF1065NW-ND)",                // 30
    "Connector - DB 9 female right angle   (Amp 745781-4,  Digi-Key A2100-ND)",         // 31
    "Connector - DB 9 male right angle   (Amp 747250-4,  Digi-Key A2096-ND)",           // 32
    "Connector - DB15 female right angle   (Amp 745782-4,  Digi-Key A2101-ND)",         // 33
    "Connector - DB15 male right angle   (Amp 747236-4,  Digi-Key A2097-ND)",           // 34
    "Connector - DB25 female right angle   (Amp 745783-4,  Digi-Key A2102-ND)",         // 35
    "Connector - DB25 male right angle   (Amp 747238-4,  Digi-Key A2098-ND)",           // 36
    "Connector - DB37 female right angle   (Amp 745784-4,  Digi-Key A2103-ND)",         // 37
    "Connector - DB37 male right angle   (Amp 747252-4,  Digi-Key A2099-ND)",           // 38
    "Connector - Molex, 0.1 inch KK, right angle,  2 pin  (Digi-Key WM4300-ND)",        // 39
    "Connector - Molex, 0.1 inch KK, right angle,  3 pin  (Digi-Key WM4301-ND)",        // 40
    "Connector - Molex, 0.1 inch KK, right angle,  4 pin  (Digi-Key WM4302-ND)",        // 41
    "Connector - Molex, 0.1 inch KK, right angle,  5 pin  (Digi-Key WM4303-ND)",        // 42
    "Connector - Molex, 0.1 inch KK, right angle,  6 pin  (Digi-Key WM4304-ND)",        // 43
    "Connector - Molex, 0.1 inch KK, right angle,  7 pin  (Digi-Key WM4305-ND)",        // 44
    "Connector - Molex, 0.1 inch KK, right angle,  8 pin  (Digi-Key WM4306-ND)",        // 45
    "Connector - Molex, 0.1 inch KK, right angle,  9 pin  (Digi-Key WM4307-ND)",        // 46
    "Connector - Molex, 0.1 inch KK, right angle, 10 pin  (Digi-Key WM4308-ND)",        // 47
    "Connector - Molex, 0.1 inch KK, right angle, 11 pin  (Digi-Key WM4309-ND)",        // 48
    "Connector - Molex, 0.1 inch KK, right angle, 12 pin  (Digi-Key WM4310-ND)",        // 49
    "Connector - Molex, 0.1 inch KK, straight,  2 pin  (Digi-Key WM4200-ND)",           // 50
    "Connector - Molex, 0.1 inch KK, straight,  3 pin  (Digi-Key WM4201-ND)",           // 51
    "Connector - Molex, 0.1 inch KK, straight,  4 pin  (Digi-Key WM4202-ND)",           // 52
    "Connector - Molex, 0.1 inch KK, straight,  5 pin  (Digi-Key WM4203-ND)",           // 53
    "Connector - Molex, 0.1 inch KK, straight,  6 pin  (Digi-Key WM4204-ND)",           // 54
    "Connector - Molex, 0.1 inch KK, straight,  7 pin  (Digi-Key WM4205-ND)",           // 55
    "Connector - Molex, 0.1 inch KK, straight,  8 pin  (Digi-Key WM4206-ND)",           // 56
    "Connector - Molex, 0.1 inch KK, straight,  9 pin  (Digi-Key WM4207-ND)",           // 57
    "Connector - Molex, 0.1 inch KK, straight, 10 pin  (Digi-Key WM4208-ND)",           // 58
    "Connector - Molex, 0.1 inch KK, straight, 11 pin  (Digi-Key WM4209-ND)",           // 59
    "Connector - Molex, 0.1 inch KK, straight, 12 pin  (Digi-Key WM4210-ND)",           // 60
    "Connector - Molex, 0.156 inch KK, right angle,  2 pin  (Digi-Key WM4640-ND)",      // 61
    "Connector - Molex, 0.156 inch KK, right angle,  3 pin  (Digi-Key WM4641-ND)",      // 62
    "Connector - Molex, 0.156 inch KK, right angle,  4 pin  (Digi-Key WM4642-ND)",      // 63
    "Connector - Molex, 0.156 inch KK, right angle,  5 pin  (Digi-Key WM4643-ND)",      // 64
    "Connector - Molex, 0.156 inch KK, right angle,  6 pin  (Digi-Key WM4644-ND)",      // 65
    "Connector - Molex, 0.156 inch KK, right angle,  7 pin  (Digi-Key WM4645-ND)",      // 66
    "Connector - Molex, 0.156 inch KK, right angle,  8 pin  (Digi-Key WM4646-ND)",      // 67
    "Connector - Molex, 0.156 inch KK, right angle,  9 pin  (Digi-Key WM4647-ND)",      // 68
    "Connector - Molex, 0.156 inch KK, right angle, 10 pin  (Digi-Key WM4648-ND)",      // 69
    "Connector - Molex, 0.156 inch KK, right angle, 11 pin  (Digi-Key WM4649-ND)",      // 70
    "Connector - Molex, 0.156 inch KK, right angle, 12 pin  (Digi-Key WM4650-ND)",      // 71
    "Connector - Molex, 0.156 inch KK, straight,  2 pin  (Digi-Key WM4620-ND)",         // 72
    "Connector - Molex, 0.156 inch KK, straight,  3 pin  (Digi-Key WM4621-ND)",         // 73
    "Connector - Molex, 0.156 inch KK, straight,  4 pin  (Digi-Key WM4622-ND)",         // 74
    "Connector - Molex, 0.156 inch KK, straight,  5 pin  (Digi-Key WM4623-ND)",         // 75
    "Connector - Molex, 0.156 inch KK, straight,  6 pin  (Digi-Key WM4624-ND)",         // 76
    "Connector - Molex, 0.156 inch KK, straight,  7 pin  (Digi-Key WM4625-ND)",         // 77
    "Connector - Molex, 0.156 inch KK, straight,  8 pin  (Digi-Key WM4626-ND)",         // 78
    "Connector - Molex, 0.156 inch KK, straight,  9 pin  (Digi-Key WM4627-ND)",         // 79
    "Connector - Molex, 0.156 inch KK, straight, 10 pin  (Digi-Key WM4628-ND)",         // 80
    "Connector - Molex, 0.156 inch KK, straight, 11 pin  (Digi-Key WM4629-ND)",         // 81
    "Connector - Molex, 0.156 inch KK, straight, 12 pin  (Digi-Key WM4520-ND)",         // 82
    "Crystal - HC-49U  (i.e. CTS, Digi-Key CTX006-ND)",                                 // 83
    "Crystal - Half size oscillator  (i.e. CTS, Digi-Key CTX150-ND)",                   // 84
    "Crystal - Full size oscillator  (i.e. CTS, Digi-Key CTX101-ND)",                   // 85
    "Diode - 1N4007  (Digi-Key 1N4007CT-ND)",                                           // 86
    "Diode - 1N5407  (Digi-Key 1N5407CT-ND)",                                           // 87
    "Diode - 1N4148  (Digi-Key 1N4148CT-ND)",                                           // 88
    "Diode - DO-27  (lead spacing 0.65 inch, hole 0.079)",                              // 89
    "Diode - DO-35  (lead spacing 0.3 inch, hole 0.029)",                               // 90
    "Diode - DO-41  (lead spacing 0.4 inch, hole 0.035)",                               // 91
    "Diode - DO-201  (lead spacing 0.65 inch, hole 0.079)",                             // 92
    "Diode - Zener 0.5 watt  (lead spacing 0.3 inch, hole 0.029)",                      // 93
    "Diode - Zener 1 watt  (lead spacing 0.4 inch, hole 0.035)",                        // 94
    "Diode - Bridge, 1.5 amp  (GI W04G, Digi-Key W04G-ND)",                             // 95
    "Diode - Bridge, 4 amp  (GI KBL04, Digi-Key KBL04-ND)",                             // 96
    "Dip -  4 pin",                                                                     // 97
    "Dip -  6 pin",                                                                     // 98
    "Dip -  8 pin",                                                                     // 99
    "Dip - 14 pin",                                                                     // 100
    "Dip - 16 pin",                                                                     // 101
    "Dip - 18 pin",                                                                     // 102
    "Dip - 20 pin",                                                                     // 103
    "Dip - 22 pin  (0.3 inch)",                                                         // 104
    "Dip - 22 pin  (0.4 inch)",                                                         // 105
    "Dip - 24 pin  (0.6 inch)",                                                         // 106
    "Dip - 24 pin  (0.3 inch)",                                                         // 107
    "Dip - 28 pin  (0.3 inch)",                                                         // 108
    "Dip - 28 pin  (0.6 inch)",                                                         // 109
    "Dip - 28 pin  (0.4 inch)",                                                         // 110
    "Dip - 32 pin  (0.6 inch)",                                                         // 111
    "Dip - 40 pin",                                                                     // 112
    "Dip - 48 pin",                                                                     // 113
    "Dip - 52 pin",                                                                     // 114
    "LED - T 1  (i.e.  QT Optoelectronics, Digi-Key HLMP-1700QT-ND)",                   // 115
    "LED - T 1.75  (i.e.  QT Optoelectronics, Digi-Key HLMP-3300QT-ND)",                // 116
    "Potentiometer - Bourns series 3006P  (Digi-Key 3006P-101-ND)",                     // 117
    "Potentiometer - Bourns series 3009P  (Digi-Key 3009P-101-ND)",                     // 118
    "Potentiometer - Bourns series 3386H  (Digi-Key 3386H-101-ND)",                     // 119
    "Potentiometer - Bourns series 3386P  (Digi-Key 3386P-101-ND)",                     // 120
    "Resistor - 0.125 watt  (lead spacing  0.25 inch)",                                 // 121
    "Resistor - 0.25 watt  (lead spacing  0.35 inch)",                                  // 122
    "Resistor - 0.25 watt  (lead spacing  0.4 inch)",                                   // 123
    "Resistor - 0.5 watt  (lead spacing  0.5 inch)",                                    // 124
    "Resistor - 0.5 watt  (lead spacing  0.6 inch)",                                    // 125
    "Resistor - 1 watt  (lead spacing  0.7 inch)",                                      // 126
    "Resistor - 2 watt  (lead spacing  0.9 inch)",                                      // 127
    "Potentiometer - Bourns series 3386F  (Digi-Key 3386F-101-ND)",                     // 128
    "Semiconductor - TO-3  (i.e. LM309K vreg)",                                         // 129
    "Semiconductor - TO-5",                                                             // 130
    "Semiconductor - TO-18",                                                            // 131
    "Semiconductor - TO-39",                                                            // 132
    "Semiconductor - TO-92",                                                            // 133
    "Semiconductor - TO-220,  with mounting hole  (i.e. 7805 vreg)",                    // 134
    "Semiconductor - TO-220,  without mounting hole  (i.e. 7805 vreg)",                 // 135
    "Semiconductor - TO-220-5,  with mounting hole",                                    // 136
    "Semiconductor - TO-220-5,  without mounting hole",                                 // 137
    "Sip -  6 pin",                                                                     // 138
    "Sip -  8 pin",                                                                     // 139
    "Sip - 10 pin",                                                                     // 140
    "ZWorld - CM7100",                                                                  // 141
    "ZWorld - CM7200",                                                                  // 142
    "Connector - Ribbon cable header, 10 pin  (3M 2510-6002UB,  Digi-Key MHB10K-ND)",   // 143
    "Connector - Ribbon cable header, 14 pin  (3M 2514-6002UB,  Digi-Key MHB14K-ND)",   // 144
    "Connector - Ribbon cable header, 16 pin  (3M 2516-6002UB,  Digi-Key MHB16K-ND)",   // 145
    "Connector - Ribbon cable header, 20 pin  (3M 2520-6002UB,  Digi-Key MHB20K-ND)",   // 146
    "Connector - Ribbon cable header, 24 pin  (3M 2524-6002UB,  Digi-Key MHB24K-ND)",   // 147
    "Connector - Ribbon cable header, 26 pin  (3M 2526-6002UB,  Digi-Key MHB26K-ND)",   // 148
    "Connector - Ribbon cable header, 30 pin  (3M 2530-6002UB,  Digi-Key MHB30K-ND)",   // 149
    "Connector - Ribbon cable header, 34 pin  (3M 2534-6002UB,  Digi-Key MHB34K-ND)",   // 150
    "Connector - Ribbon cable header, 40 pin  (3M 2540-6002UB,  Digi-Key MHB40K-ND)",   // 151
    "Connector - Ribbon cable header, 50 pin  (3M 2550-6002UB,  Digi-Key MHB50K-ND)",   // 152
    "Connector - Ribbon cable header, 60 pin  (3M 2560-6002UB,  Digi-Key MHB60K-ND)",   // 153
    "PLCC Socket - 20 pin",                                                             // 154
    "PLCC Socket - 28 pin",                                                             // 155
    "PLCC Socket - 44 pin",                                                             // 156
    "PLCC Socket - 52 pin",                                                             // 157
    "PLCC Socket - 68 pin",                                                             // 158
    "PLCC Socket - 84 pin",                                                             // 159
    "SMT - 0805  (top surface)",                                                        // 160
    "SMT - 0805  (bottom surface)",                                                     // 161
    "SMT - 1206  (top surface)",                                                        // 162
    "SMT - 1206  (bottom surface)",                                                     // 163
    "SMT - 1210  (top surface)",                                                        // 164
    "SMT - 1210  (bottom surface)",                                                     // 165
    "SMT SOIC - 0.050 pitch -  8 pin  (top surface)",                                   // 166
    "SMT SOIC - 0.050 pitch -  8 pin  (bottom surface)",                                // 167
    "SMT SOIC - 0.050 pitch - 14 pin  (top surface)",                                   // 168
    "SMT SOIC - 0.050 pitch - 14 pin  (bottom surface)",                                // 169
    "SMT SOIC - 0.050 pitch - 14 pin wide  (top surface)",                              // 170
    "SMT SOIC - 0.050 pitch - 14 pin wide  (bottom surface)",                           // 171
    "SMT SOIC - 0.050 pitch - 16 pin  (top surface)",                                   // 172
    "SMT SOIC - 0.050 pitch - 16 pin  (bottom surface)",                                // 173
    "SMT SOIC - 0.050 pitch - 16 pin wide  (top surface)",                              // 174
    "SMT SOIC - 0.050 pitch - 16 pin wide  (bottom surface)",                           // 175
    "SMT SOIC - 0.050 pitch - 18 pin  (top surface)",                                   // 176
    "SMT SOIC - 0.050 pitch - 18 pin  (bottom surface)",                                // 177
    "SMT SOIC - 0.050 pitch - 20 pin  (top surface)",                                   // 178
    "SMT SOIC - 0.050 pitch - 20 pin  (bottom surface)",                                // 179
    "SMT SOIC - 0.050 pitch - 24 pin  (top surface)",                                   // 180
    "SMT SOIC - 0.050 pitch - 24 pin  (bottom surface)",                                // 181
    "SMT - SOT-23  (top surface)",                                                      // 182
    "SMT - SOT-23  (bottom surface)",                                                   // 183
    "SMT - 3216  Tant cap size A  (top surface)",                                       // 184
    "SMT - 3216  Tant cap size A  (bottom surface)",                                    // 185
    "SMT - 3528  Tant cap size B  (top surface)",                                       // 186
    "SMT - 3528  Tant cap size B  (bottom surface)",                                    // 187
    "SMT - 6032  Tant cap size C  (top surface)",                                       // 188
    "SMT - 6032  Tant cap size C  (bottom surface)",                                    // 189
    "SMT SSOP - 0.025 pitch - 20 pin  (top surface)",                                   // 190
    "SMT SSOP - 0.025 pitch - 20 pin  (bottom surface)",                                // 191
    "SMT SSOP - 0.025 pitch - 24 pin  (top surface)",                                   // 192
    "SMT SSOP - 0.025 pitch - 24 pin  (bottom surface)",                                // 193
    "SMT SSOP - 0.025 pitch - 48 pin  (top surface)",                                   // 194
    "SMT SSOP - 0.025 pitch - 48 pin  (bottom surface)",                                // 195
    "SMT SSOP - 0.025 pitch - 56 pin  (top surface)",                                   // 196
    "SMT SSOP - 0.025 pitch - 56 pin  (bottom surface)",                                // 197
    "SMT QFP - 0.8mm pitch -  44 pin  (top surface)",                                   // 198
    "SMT QFP - 0.8mm pitch -  44 pin  (bottom surface)",                                // 199
    "SMT QFP - 0.8mm pitch -  64 pin  (top surface)",                                   // 200
    "SMT QFP - 0.8mm pitch -  64 pin  (bottom surface)",                                // 201
    "SMT LCC - 0.050 pitch -  16 pin  (top surface)",                                   // 202
    "SMT LCC - 0.050 pitch -  16 pin  (bottom surface)",                                // 203
    "SMT LCC - 0.050 pitch -  20 pin  (top surface)",                                   // 204
    "SMT LCC - 0.050 pitch -  20 pin  (bottom surface)",                                // 205
    "SMT LCC - 0.050 pitch -  24 pin  (top surface)",                                   // 206
    "SMT LCC - 0.050 pitch -  24 pin  (bottom surface)",                                // 207
    "SMT LCC - 0.050 pitch -  28 pin  (top surface)",                                   // 208
    "SMT LCC - 0.050 pitch -  28 pin  (bottom surface)",                                // 209
    "SMT LCC - 0.050 pitch -  44 pin  (top surface)",                                   // 210
    "SMT LCC - 0.050 pitch -  44 pin  (bottom surface)",                                // 211
    "SMT LCC - 0.050 pitch -  68 pin  (top surface)",                                   // 212
    "SMT LCC - 0.050 pitch -  68 pin  (bottom surface)",                                // 213
    "SMT LCC - 0.050 pitch -  84 pin  (top surface)",                                   // 214
    "SMT LCC - 0.050 pitch -  84 pin  (bottom surface)",                                // 215
    "Connector - Power jack for wall transformer, 2.1mm   (Digi-Key CP-202A-ND)",       // 216
    "Connector - Ribbon cable, rt angle, 10 pin  (3M 3793-5002,  Digi-Key MHR10K-ND)",  // 217
    "Connector - Ribbon cable, rt angle, 14 pin  (3M 3314-5002,  Digi-Key MHR14K-ND)",  // 218
    "Connector - Ribbon cable, rt angle, 16 pin  (3M 3408-5002,  Digi-Key MHR16K-ND)",  // 219
    "Connector - Ribbon cable, rt angle, 20 pin  (3M 3428-5002,  Digi-Key MHR20K-ND)",  // 220
    "Connector - Ribbon cable, rt angle, 24 pin  (3M 3627-5002,  Digi-Key MHR24K-ND)",  // 221
    "Connector - Ribbon cable, rt angle, 26 pin  (3M 3429-5002,  Digi-Key MHR26K-ND)",  // 222
    "Connector - Ribbon cable, rt angle, 30 pin  (3M 3440-5002,  Digi-Key MHR30K-ND)",  // 223
    "Connector - Ribbon cable, rt angle, 34 pin  (3M 3431-5002,  Digi-Key MHR34K-ND)",  // 224
    "Connector - Ribbon cable, rt angle, 40 pin  (3M 3432-5002,  Digi-Key MHR40K-ND)",  // 225
    "Connector - Ribbon cable, rt angle, 50 pin  (3M 3433-5002,  Digi-Key MHR50K-ND)",  // 226
    "Connector - Ribbon cable, rt angle, 60 pin  (3M 3372-5002,  Digi-Key MHR60K-ND)",  // 227
    "SMT SSOP - 0.025 pitch - 14 pin  (top surface)",                                   // 228
    "SMT SSOP - 0.025 pitch - 14 pin  (bottom surface)",                                // 229
    "SMT SSOP - 0.025 pitch - 16 pin  (top surface)",                                   // 230
    "SMT SSOP - 0.025 pitch - 16 pin  (bottom surface)",                                // 231
    "SMT SSOP - 0.025 pitch - 18 pin  (top surface)",                                   // 232
    "SMT SSOP - 0.025 pitch - 18 pin  (bottom surface)",                                // 233
    "SMT SSOP - 0.025 pitch - 28 pin  (top surface)",                                   // 234
    "SMT SSOP - 0.025 pitch - 28 pin  (bottom surface)",                                // 235
    "SMT - 0402  (top surface)",                                                        // 236
    "SMT - 0402  (bottom surface)",                                                     // 237
    "SMT - 0603  (top surface)",                                                        // 238
    "SMT - 0603  (bottom surface)",                                                     // 239
    "SMT - 7343  Tant cap size D  (top surface)",                                       // 240
    "SMT - 7343  Tant cap size D  (bottom surface)",                                    // 241
    "SMT SOIC - 0.050 pitch - 28 pin  (top surface)",                                   // 242
    "SMT SOIC - 0.050 pitch - 28 pin  (bottom surface)",                                // 243
    "SMT QFP - 0.5mm pitch -  64 pin  (top surface)",                                   // 244
    "SMT QFP - 0.5mm pitch -  64 pin  (bottom surface)",                                // 245
    "SMT QFP - 0.5mm pitch -  80 pin  (top surface)",                                   // 246
    "SMT QFP - 0.5mm pitch -  80 pin  (bottom surface)",                                // 247
    "SMT QFP - 0.5mm pitch - 100 pin  (top surface)",                                   // 248
    "SMT QFP - 0.5mm pitch - 100 pin  (bottom surface)",                                // 249
    "SMT QFP - 0.8mm pitch -  32 pin  (top surface)",                                   // 250
    "SMT QFP - 0.8mm pitch -  32 pin  (bottom surface)",                                // 251
    "SMT QFP - 0.5mm pitch -  32 pin  (top surface)",                                   // 252
    "SMT QFP - 0.5mm pitch -  32 pin  (bottom surface)",                                // 253
    "SMT QFP - 0.65mm pitch -  52 pin  (top surface)",                                  // 254
    "SMT QFP - 0.65mm pitch -  52 pin  (bottom surface)",                               // 255
    "Connector - RJ11-4   (Amp 520250-2,  Digi-Key A9042-ND)",                          // 256
    "Connector - RJ11-6   (Amp 520250-3,  Digi-Key A9043-ND)",                          // 257
    "Connector - RJ45-8   (Amp 520251-4,  Digi-Key A9044-ND)",                          // 258
    "SMT - 1812  (top surface)",                                                        // 259
    "SMT - 1812  (bottom surface)",                                                     // 260
    "SMT - 2220  (top surface)",                                                        // 261
    "SMT - 2220  (bottom surface)",                                                     // 262
    "SMT - 2225  (top surface)",                                                        // 263
    "SMT - 2225  (bottom surface)",                                                     // 264
};

}  // namespace

// Supplies each prototype's Description while the catalogue is built and also names the footprint
// of any type. Each call returns a new std::string.
std::string LegacyFootprintDescription(int32_t type) {
    // Numbers outside 1 to 264, such as 0, -3 or 265, give an empty string before any indexing, so
    // no read goes past the 265 slots and slot 0 is never read.
    if (type < 1 || type > kLegacyFootprintCount) return "";
    // The range check above means the cast to size_t keeps the value. The stored pointer's text is
    // copied into the returned string.
    return kDescriptions[static_cast<size_t>(type)];
}
