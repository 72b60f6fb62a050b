// The paint rows: "smart" and the painted traffic types, then every player
// car in catalogue order.
// Data only: seven colours and three decals per player car, so a car record's
// colour index 1-7 picks a colour and 8-10 a decal.

#include "scripts/exl_car_color.h"

#include <algorithm>
#include <array>

namespace racecore {

namespace {

// clang-format off
// Traffic colours are never sold, so they carry no price.
constexpr CarColorEntry kSmartColors[]{
    {{233, 227, 235, 128, 109, 115, 255, 246, 254}, {0, 0}},  // white
    {{186, 0, 14, 54, 0, 0, 255, 81, 30}, {0, 0}},  // red
    {{5, 50, 175, 1, 9, 86, 51, 135, 255}, {0, 0}},  // blue
    {{178, 178, 164, 96, 98, 95, 209, 220, 219}, {0, 0}},  // silver
    {{25, 12, 19, -100, -100, -100, 61, 52, 75}, {0, 0}},  // black
};
// The rows taxi_1 and taxi_2 both take this table, so an edit here repaints both. The traffic
// tables differ in length (five, two and four colours), so a choice among them has to go by the
// length of the row's own table: the third colour exists for smart but not for a taxi.
constexpr CarColorEntry kTaxiColors[]{
    {{250, 200, 20, 120, 90, 0, 255, 230, 80}, {0, 0}},  // yellow
    {{30, 120, 60, 10, 50, 20, 90, 200, 120}, {0, 0}},  // green
};
// Shared by the golf, car and suv rows. The four lines repeat the first four of kSmartColors
// number for number, but as a separate copy, so a change to one table does not reach the other.
constexpr CarColorEntry kTownColors[]{
    {{233, 227, 235, 128, 109, 115, 255, 246, 254}, {0, 0}},  // white
    {{186, 0, 14, 54, 0, 0, 255, 81, 30}, {0, 0}},  // red
    {{5, 50, 175, 1, 9, 86, 51, 135, 255}, {0, 0}},  // blue
    {{178, 178, 164, 96, 98, 95, 209, 220, 219}, {0, 0}},  // silver
};
// The order of the lines is part of the data. The colour index counts from 1, so index 3 is the
// entry at offset 3 - 1 = 2, the line that starts 170, 60, 96. Moving or inserting a line gives
// another paint to a car record that keeps its old index. The components go below zero and include
// -0.5, so their type has to hold signed fractions.
constexpr CarColorEntry kAudiTtColors[]{
    {{2, 76, 161, -100, -100, -100, 5, 150, 151}, {2, 2}},
    {{128, 0, 0, 0, 0, 89, 180, -100, -100}, {2, 2}},
    {{170, 60, 96, 70, 47, 94, 59, -1, 16}, {2, 2}},
    {{189, 64, 10, 240, 60, 0, 0, 89, -89}, {2, 2}},
    {{115, 115, 115, 93, 94, 85, 62, 40, -0.5}, {2, 2}},
    {{174, 129, 0, 123, 94, 50, 0, 38, -5}, {2, 2}},
    {{10, 48, 170, 94, 75, 48, -40, 217, -40}, {2, 2}},
};
// Decals are numbered on from the seven colours: index 8 is offset 8 - 8 = 0, tz01, and index 10
// is offset 2, tz03. An eighth colour in a car's colour table would clash with index 8. This is
// the one decal table whose two price numbers are equal, and its file names carry an extra _g, so
// neither can be worked out from the pattern of the other cars.
constexpr CarPainting kAudiTtPainting[]{
    {"obj/audi_tt/audi_tt_g_tz01.jpg", {4, 4}},
    {"obj/audi_tt/audi_tt_g_tz02.jpg", {4, 4}},
    {"obj/audi_tt/audi_tt_g_tz03.jpg", {4, 4}},
};
// From here on the named colours run through one cycle of sixteen that carries on from table to
// table: orange, purple, pink, navy, white, yellow, green, gold, gunmetal, red, silver, blue,
// teal, lime, bronze, black. This table takes the first seven and stops at green, so the next one
// opens with gold.
constexpr CarColorEntry kPorscheColors[]{
    {{221, 106, 0, 115, 49, 0, 246, 166, -60}, {2, 2}},  // orange
    {{116, 38, 134, 39, 0, 75, 210, 80, 255}, {2, 2}},  // purple
    {{219, 87, 134, 113, 29, 65, 355, 151, 212}, {2, 2}},  // pink
    {{18, 32, 86, -200, -200, -150, 82, 99, 197}, {2, 2}},  // navy
    {{230, 228, 245, 132, 115, 115, 255, 252, 255}, {2, 2}},  // white
    {{243, 188, 11, 122, 77, 7, 245, 221, -40}, {2, 2}},  // yellow
    {{24, 121, 33, 12, 48, 2, 123, 221, -30}, {2, 2}},  // green
};
// The row for this car is named "porsche" while its folder is porsche_911. It is the one player
// car whose row name and folder differ, so a path must be read from the table and not built from
// the row name.
constexpr CarPainting kPorschePainting[]{
    {"obj/porsche_911/porsche_911_tz01.jpg", {4, 8}},
    {"obj/porsche_911/porsche_911_tz02.jpg", {4, 8}},
    {"obj/porsche_911/porsche_911_tz03.jpg", {4, 8}},
};
// Because the cycle moves on by seven for each car, an index has no fixed colour: index 1 is
// orange in the table before and gold here. An index carried over from one car to another
// therefore changes the paint.
constexpr CarColorEntry kCamaroColors[]{
    {{189, 169, 50, 112, 75, 16, 253, 218, -20}, {2, 2}},  // gold
    {{90, 84, 97, 43, 48, 47, 120, 130, 146}, {2, 2}},  // gunmetal
    {{183, 20, 19, 50, 0, 11, 255, 77, 48}, {2, 2}},  // red
    {{176, 181, 177, 87, 102, 95, 229, 224, 218}, {2, 2}},  // silver
    {{12, 59, 163, 7, 11, 83, 49, 134, 255}, {2, 2}},  // blue
    {{0, 122, 151, 0, 50, 60, 93, 220, 213}, {2, 2}},  // teal
    {{152, 210, 5, 56, 82, 1, 225, 251, -89}, {2, 2}},  // lime
};
// The first price number of a decal is twice that of the car's colours, here 2 and 4, and this
// holds for every player car. Nothing computes it, so a new colour price needs the decal lines
// changed by hand as well.
constexpr CarPainting kCamaroPainting[]{
    {"obj/camaro/camaro_tz01.jpg", {4, 8}},
    {"obj/camaro/camaro_tz02.jpg", {4, 8}},
    {"obj/camaro/camaro_tz03.jpg", {4, 8}},
};
// Two lines with the same colour name are not copies. Navy starts 20, 30, 80 here and 18, 32, 86
// in kPorscheColors, so a shade is tuned for one car at a time. The cycle also wraps inside this
// table, from black back to orange.
constexpr CarColorEntry kGtrColors[]{
    {{160, 91, 39, 79, 40, 5, 202, 140, 73}, {2, 2}},  // bronze
    {{12, 15, 31, -100, -100, -100, 55, 48, 73}, {2, 2}},  // black
    {{236, 93, 0, 107, 28, 0, 255, 165, -60}, {2, 2}},  // orange
    {{109, 37, 146, 38, 0, 80, 204, 97, 255}, {2, 2}},  // purple
    {{239, 91, 129, 112, 32, 69, 355, 155, 200}, {2, 2}},  // pink
    {{20, 30, 80, -200, -200, -150, 71, 103, 208}, {2, 2}},  // navy
    {{235, 224, 229, 110, 114, 127, 248, 246, 253}, {2, 2}},  // white
};
constexpr CarPainting kGtrPainting[]{
    {"obj/gtr/gtr_tz01.jpg", {4, 8}},
    {"obj/gtr/gtr_tz02.jpg", {4, 8}},
    {"obj/gtr/gtr_tz03.jpg", {4, 8}},
};
// Some components stay the same wherever a colour name returns: the ninth number is -40 for
// yellow, -30 for green and -20 for gold in every table that names them.
constexpr CarColorEntry kAudiColors[]{
    {{247, 179, 0, 108, 86, 0, 255, 221, -40}, {2, 2}},  // yellow
    {{19, 127, 28, 0, 44, 17, 120, 212, -30}, {2, 2}},  // green
    {{208, 156, 59, 107, 69, 13, 246, 211, -20}, {2, 2}},  // gold
    {{83, 87, 93, 43, 39, 35, 122, 131, 161}, {2, 2}},  // gunmetal
    {{178, 21, 6, 63, 10, 0, 255, 68, 34}, {2, 2}},  // red
    {{174, 171, 167, 100, 97, 83, 232, 229, 227}, {2, 2}},  // silver
    {{18, 50, 180, 0, 24, 79, 53, 139, 255}, {2, 2}},  // blue
};
constexpr CarPainting kAudiPainting[]{
    {"obj/audi/audi_tz01.jpg", {4, 8}},
    {"obj/audi/audi_tz02.jpg", {4, 8}},
    {"obj/audi/audi_tz03.jpg", {4, 8}},
};
// The second price group starts here and runs to kFerrariPainting: 3, 3 for a colour and 6, 10 for
// a decal. The pair is written out on each line, so a new price for one car means ten edits, seven
// colours and three decals.
constexpr CarColorEntry kM6Colors[]{
    {{0, 135, 145, 12, 54, 58, 98, 225, 227}, {3, 3}},  // teal
    {{162, 204, 0, 60, 101, 0, 214, 255, -89}, {3, 3}},  // lime
    {{153, 89, 51, 58, 28, 6, 213, 146, 74}, {3, 3}},  // bronze
    {{30, 27, 21, -100, -100, -100, 62, 71, 69}, {3, 3}},  // black
    {{229, 90, 0, 101, 35, 3, 249, 158, -60}, {3, 3}},  // orange
    {{104, 33, 147, 47, 0, 73, 208, 89, 255}, {3, 3}},  // purple
    {{220, 89, 131, 110, 30, 72, 355, 144, 203}, {3, 3}},  // pink
};
constexpr CarPainting kM6Painting[]{
    {"obj/m6/m6_tz01.jpg", {6, 10}},
    {"obj/m6/m6_tz02.jpg", {6, 10}},
    {"obj/m6/m6_tz03.jpg", {6, 10}},
};
constexpr CarColorEntry kMaseratiColors[]{
    {{13, 31, 88, -200, -200, -150, 78, 90, 211}, {3, 3}},  // navy
    {{235, 237, 235, 131, 110, 136, 248, 248, 247}, {3, 3}},  // white
    {{228, 182, 6, 122, 88, 0, 255, 237, -40}, {3, 3}},  // yellow
    {{23, 129, 39, 0, 55, 15, 112, 208, -30}, {3, 3}},  // green
    {{188, 171, 68, 91, 74, 21, 247, 221, -20}, {3, 3}},  // gold
    {{74, 79, 78, 36, 36, 42, 134, 135, 162}, {3, 3}},  // gunmetal
    {{186, 8, 6, 65, 1, 0, 244, 91, 39}, {3, 3}},  // red
};
constexpr CarPainting kMaseratiPainting[]{
    {"obj/maserati/maserati_tz01.jpg", {6, 10}},
    {"obj/maserati/maserati_tz02.jpg", {6, 10}},
    {"obj/maserati/maserati_tz03.jpg", {6, 10}},
};
// The middle three numbers of black are -100 in every table that names it, traffic included. They
// are kept as negative values here and nothing in this code clamps them.
constexpr CarColorEntry kAstonColors[]{
    {{172, 181, 181, 94, 93, 99, 212, 230, 222}, {3, 3}},  // silver
    {{14, 64, 158, 2, 32, 73, 67, 128, 255}, {3, 3}},  // blue
    {{0, 123, 132, 3, 57, 71, 81, 235, 209}, {3, 3}},  // teal
    {{148, 219, 4, 64, 95, 3, 232, 246, -89}, {3, 3}},  // lime
    {{155, 79, 35, 64, 36, 0, 222, 141, 84}, {3, 3}},  // bronze
    {{22, 25, 10, -100, -100, -100, 72, 50, 72}, {3, 3}},  // black
    {{228, 107, 4, 117, 44, 0, 255, 156, -60}, {3, 3}},  // orange
};
constexpr CarPainting kAstonPainting[]{
    {"obj/aston/aston_tz01.jpg", {6, 10}},
    {"obj/aston/aston_tz02.jpg", {6, 10}},
    {"obj/aston/aston_tz03.jpg", {6, 10}},
};
// Pink has 355 as its seventh number in every table that names it. Together with the negative
// entries this rules out a byte as the component type.
constexpr CarColorEntry kSlsAmgColors[]{
    {{112, 34, 145, 43, 4, 65, 210, 94, 251}, {3, 3}},  // purple
    {{235, 74, 142, 102, 21, 51, 355, 150, 202}, {3, 3}},  // pink
    {{18, 20, 89, -200, -200, -150, 75, 101, 190}, {3, 3}},  // navy
    {{229, 244, 232, 111, 132, 117, 255, 255, 255}, {3, 3}},  // white
    {{239, 182, 0, 112, 82, 0, 255, 221, -40}, {3, 3}},  // yellow
    {{20, 123, 33, 9, 45, 3, 130, 221, -30}, {3, 3}},  // green
    {{204, 160, 58, 101, 64, 9, 253, 210, -20}, {3, 3}},  // gold
};
constexpr CarPainting kSlsAmgPainting[]{
    {"obj/sls_amg/sls_amg_tz01.jpg", {6, 10}},
    {"obj/sls_amg/sls_amg_tz02.jpg", {6, 10}},
    {"obj/sls_amg/sls_amg_tz03.jpg", {6, 10}},
};
constexpr CarColorEntry kBentleyColors[]{
    {{91, 84, 78, 38, 47, 47, 132, 150, 138}, {3, 3}},  // gunmetal
    {{180, 8, 14, 67, 0, 4, 245, 71, 35}, {3, 3}},  // red
    {{161, 162, 171, 86, 81, 107, 213, 221, 242}, {3, 3}},  // silver
    {{2, 61, 179, 0, 20, 72, 65, 144, 255}, {3, 3}},  // blue
    {{3, 140, 138, 0, 46, 49, 100, 223, 221}, {3, 3}},  // teal
    {{140, 206, 0, 68, 80, 0, 210, 255, -89}, {3, 3}},  // lime
    {{145, 80, 36, 61, 42, 0, 208, 155, 81}, {3, 3}},  // bronze
};
constexpr CarPainting kBentleyPainting[]{
    {"obj/bentley/bentley_tz01.jpg", {6, 10}},
    {"obj/bentley/bentley_tz02.jpg", {6, 10}},
    {"obj/bentley/bentley_tz03.jpg", {6, 10}},
};
// Only the last entry of the cycle, black, comes before the wrap here, so orange follows on the
// second line.
constexpr CarColorEntry kFerrariColors[]{
    {{16, 27, 14, -100, -100, -100, 49, 64, 80}, {3, 3}},  // black
    {{225, 91, 0, 106, 29, 0, 249, 157, -60}, {3, 3}},  // orange
    {{118, 27, 144, 52, 0, 67, 202, 94, 255}, {3, 3}},  // purple
    {{223, 76, 139, 98, 16, 49, 355, 138, 188}, {3, 3}},  // pink
    {{31, 34, 85, -200, -200, -150, 74, 104, 203}, {3, 3}},  // navy
    {{230, 237, 226, 129, 128, 126, 255, 255, 255}, {3, 3}},  // white
    {{240, 194, 0, 130, 74, 0, 253, 224, -40}, {3, 3}},  // yellow
};
constexpr CarPainting kFerrariPainting[]{
    {"obj/ferrari/ferrari_tz01.jpg", {6, 10}},
    {"obj/ferrari/ferrari_tz02.jpg", {6, 10}},
    {"obj/ferrari/ferrari_tz03.jpg", {6, 10}},
};
// The third price group runs from here to kP1Painting: 4, 4 for a colour and 8, 12 for a decal.
constexpr CarColorEntry kPorsche918Colors[]{
    {{30, 131, 48, 0, 50, 9, 109, 212, -30}, {4, 4}},  // green
    {{188, 150, 68, 111, 66, 11, 248, 209, -20}, {4, 4}},  // gold
    {{70, 94, 90, 44, 51, 42, 137, 135, 160}, {4, 4}},  // gunmetal
    {{177, 0, 12, 53, 0, 0, 255, 68, 36}, {4, 4}},  // red
    {{169, 170, 180, 88, 87, 84, 217, 219, 229}, {4, 4}},  // silver
    {{3, 48, 168, 0, 10, 83, 56, 144, 255}, {4, 4}},  // blue
    {{0, 125, 144, 12, 38, 50, 86, 220, 212}, {4, 4}},  // teal
};
constexpr CarPainting kPorsche918Painting[]{
    {"obj/porsche_918/porsche_918_tz01.jpg", {8, 12}},
    {"obj/porsche_918/porsche_918_tz02.jpg", {8, 12}},
    {"obj/porsche_918/porsche_918_tz03.jpg", {8, 12}},
};
// The ninth number of lime is -89 in every named table, while its other components vary from car
// to car.
constexpr CarColorEntry kLamborghiniColors[]{
    {{150, 216, 0, 60, 78, 0, 217, 255, -89}, {4, 4}},  // lime
    {{145, 80, 46, 74, 52, 2, 219, 160, 87}, {4, 4}},  // bronze
    {{20, 32, 20, -100, -100, -100, 71, 63, 62}, {4, 4}},  // black
    {{227, 111, 7, 118, 32, 0, 255, 164, -60}, {4, 4}},  // orange
    {{118, 31, 151, 50, 4, 62, 204, 102, 255}, {4, 4}},  // purple
    {{236, 68, 149, 116, 30, 69, 355, 160, 208}, {4, 4}},  // pink
    {{15, 20, 68, -200, -200, -150, 69, 92, 208}, {4, 4}},  // navy
};
constexpr CarPainting kLamborghiniPainting[]{
    {"obj/lamborghini/lamborghini_tz01.jpg", {8, 12}},
    {"obj/lamborghini/lamborghini_tz02.jpg", {8, 12}},
    {"obj/lamborghini/lamborghini_tz03.jpg", {8, 12}},
};
constexpr CarColorEntry kLykanColors[]{
    {{234, 226, 235, 122, 125, 114, 255, 243, 255}, {4, 4}},  // white
    {{245, 199, 0, 123, 76, 0, 255, 220, -40}, {4, 4}},  // yellow
    {{31, 124, 45, 0, 59, 14, 110, 231, -30}, {4, 4}},  // green
    {{211, 163, 56, 90, 66, 5, 255, 232, -20}, {4, 4}},  // gold
    {{74, 80, 101, 48, 44, 48, 130, 130, 153}, {4, 4}},  // gunmetal
    {{189, 7, 22, 49, 7, 8, 255, 74, 30}, {4, 4}},  // red
    {{177, 164, 173, 86, 100, 106, 230, 222, 237}, {4, 4}},  // silver
};
constexpr CarPainting kLykanPainting[]{
    {"obj/lykan/lykan_tz01.jpg", {8, 12}},
    {"obj/lykan/lykan_tz02.jpg", {8, 12}},
    {"obj/lykan/lykan_tz03.jpg", {8, 12}},
};
constexpr CarColorEntry kOne77Colors[]{
    {{16, 52, 158, 3, 9, 83, 56, 149, 246}, {4, 4}},  // blue
    {{10, 124, 149, 3, 47, 70, 94, 227, 222}, {4, 4}},  // teal
    {{152, 212, 12, 51, 95, 0, 217, 245, -89}, {4, 4}},  // lime
    {{153, 78, 37, 72, 30, 14, 212, 146, 80}, {4, 4}},  // bronze
    {{14, 14, 12, -100, -100, -100, 66, 50, 62}, {4, 4}},  // black
    {{241, 104, 0, 109, 32, 7, 255, 164, -60}, {4, 4}},  // orange
    {{106, 21, 150, 39, 0, 73, 203, 90, 243}, {4, 4}},  // purple
};
constexpr CarPainting kOne77Painting[]{
    {"obj/one77/one77_tz01.jpg", {8, 12}},
    {"obj/one77/one77_tz02.jpg", {8, 12}},
    {"obj/one77/one77_tz03.jpg", {8, 12}},
};
// The middle three numbers of navy, -200, -200, -150, are the same in every table that has a navy
// line.
constexpr CarColorEntry kP1Colors[]{
    {{223, 68, 143, 119, 22, 60, 355, 147, 211}, {4, 4}},  // pink
    {{12, 31, 79, -200, -200, -150, 80, 98, 191}, {4, 4}},  // navy
    {{233, 223, 233, 132, 118, 125, 246, 249, 255}, {4, 4}},  // white
    {{228, 201, 0, 116, 79, 0, 255, 230, -40}, {4, 4}},  // yellow
    {{26, 110, 39, 1, 62, 6, 109, 216, -30}, {4, 4}},  // green
    {{191, 149, 69, 97, 78, 2, 250, 216, -20}, {4, 4}},  // gold
    {{81, 89, 88, 34, 54, 44, 131, 128, 162}, {4, 4}},  // gunmetal
};
constexpr CarPainting kP1Painting[]{
    {"obj/p1/p1_tz01.jpg", {8, 12}},
    {"obj/p1/p1_tz02.jpg", {8, 12}},
    {"obj/p1/p1_tz03.jpg", {8, 12}},
};
// The last price group starts here: 5, 5 for a colour and 10, 16 for a decal. The cycle of names
// also comes out even at the end of this table: sixteen tables of seven make 112 lines, which is
// seven full rounds of sixteen, so it closes on black.
constexpr CarColorEntry kBugattiColors[]{
    {{188, 10, 15, 65, 0, 11, 245, 69, 51}, {5, 5}},  // red
    {{171, 174, 182, 102, 84, 103, 217, 228, 219}, {5, 5}},  // silver
    {{15, 52, 163, 3, 21, 78, 57, 137, 251}, {5, 5}},  // blue
    {{11, 141, 148, 0, 50, 68, 85, 227, 223}, {5, 5}},  // teal
    {{155, 219, 0, 51, 83, 8, 213, 245, -89}, {5, 5}},  // lime
    {{144, 94, 43, 75, 35, 12, 208, 162, 82}, {5, 5}},  // bronze
    {{21, 12, 27, -100, -100, -100, 54, 55, 60}, {5, 5}},  // black
};
constexpr CarPainting kBugattiPainting[]{
    {"obj/bugatti/bugatti_tz01.jpg", {10, 16}},
    {"obj/bugatti/bugatti_tz02.jpg", {10, 16}},
    {"obj/bugatti/bugatti_tz03.jpg", {10, 16}},
};
// The cycle starts afresh at orange, so this table has the same names in the same order as
// kPorscheColors, with its own shades and the higher price.
constexpr CarColorEntry kPaganiColors[]{
    {{223, 98, 5, 100, 38, 0, 254, 156, -60}, {5, 5}},  // orange
    {{116, 24, 128, 51, 1, 70, 201, 101, 255}, {5, 5}},  // purple
    {{224, 80, 136, 108, 32, 49, 355, 153, 196}, {5, 5}},  // pink
    {{26, 29, 72, -200, -200, -150, 89, 104, 204}, {5, 5}},  // navy
    {{243, 229, 225, 116, 115, 125, 255, 255, 255}, {5, 5}},  // white
    {{241, 187, 0, 112, 69, 1, 255, 242, -40}, {5, 5}},  // yellow
    {{23, 126, 43, 0, 40, 10, 124, 222, -30}, {5, 5}},  // green
};
constexpr CarPainting kPaganiPainting[]{
    {"obj/pagani/pagani_tz01.jpg", {10, 16}},
    {"obj/pagani/pagani_tz02.jpg", {10, 16}},
    {"obj/pagani/pagani_tz03.jpg", {10, 16}},
};
// The names and their order match kCamaroColors, sixteen tables earlier, so an index means the
// same colour name on these two cars though not the same numbers.
constexpr CarColorEntry kKoenigseggColors[]{
    {{202, 155, 51, 95, 62, 2, 255, 229, -20}, {5, 5}},  // gold
    {{71, 96, 100, 48, 54, 47, 120, 145, 162}, {5, 5}},  // gunmetal
    {{169, 0, 2, 55, 6, 0, 255, 90, 37}, {5, 5}},  // red
    {{162, 180, 171, 94, 100, 96, 230, 237, 221}, {5, 5}},  // silver
    {{1, 50, 167, 4, 26, 74, 60, 136, 250}, {5, 5}},  // blue
    {{7, 118, 128, 5, 47, 62, 86, 228, 228}, {5, 5}},  // teal
    {{145, 213, 4, 55, 95, 0, 208, 255, -89}, {5, 5}},  // lime
};
constexpr CarPainting kKoenigseggPainting[]{
    {"obj/koenigsegg/koenigsegg_tz01.jpg", {10, 16}},
    {"obj/koenigsegg/koenigsegg_tz02.jpg", {10, 16}},
    {"obj/koenigsegg/koenigsegg_tz03.jpg", {10, 16}},
};
constexpr CarColorEntry kFerrariXxColors[]{
    {{160, 98, 37, 59, 28, 4, 213, 159, 88}, {5, 5}},  // bronze
    {{21, 10, 18, -100, -100, -100, 55, 69, 71}, {5, 5}},  // black
    {{229, 95, 3, 99, 50, 0, 255, 161, -60}, {5, 5}},  // orange
    {{109, 39, 140, 34, 0, 67, 211, 94, 245}, {5, 5}},  // purple
    {{224, 83, 134, 107, 32, 54, 355, 145, 202}, {5, 5}},  // pink
    {{15, 26, 92, -200, -200, -150, 77, 91, 207}, {5, 5}},  // navy
    {{238, 242, 228, 115, 123, 126, 255, 244, 255}, {5, 5}},  // white
};
constexpr CarPainting kFerrariXxPainting[]{
    {"obj/ferrari_xx/ferrari_xx_tz01.jpg", {10, 16}},
    {"obj/ferrari_xx/ferrari_xx_tz02.jpg", {10, 16}},
    {"obj/ferrari_xx/ferrari_xx_tz03.jpg", {10, 16}},
};
// Same names and order as kAudiColors. Only the names repeat, so neither table can stand in for
// the other.
constexpr CarColorEntry kSscColors[]{
    {{232, 190, 0, 114, 68, 7, 247, 231, -40}, {5, 5}},  // yellow
    {{9, 130, 29, 0, 50, 12, 130, 218, -30}, {5, 5}},  // green
    {{211, 151, 50, 93, 68, 4, 248, 228, -20}, {5, 5}},  // gold
    {{84, 96, 92, 29, 39, 54, 141, 140, 149}, {5, 5}},  // gunmetal
    {{178, 12, 3, 51, 0, 0, 251, 70, 39}, {5, 5}},  // red
    {{171, 163, 180, 102, 86, 95, 219, 237, 227}, {5, 5}},  // silver
    {{11, 50, 159, 10, 23, 74, 59, 145, 255}, {5, 5}},  // blue
};
constexpr CarPainting kSscPainting[]{
    {"obj/ssc/ssc_tz01.jpg", {10, 16}},
    {"obj/ssc/ssc_tz02.jpg", {10, 16}},
    {"obj/ssc/ssc_tz03.jpg", {10, 16}},
};
constexpr CarColorEntry kPaganihuayraColors[]{
    {{0, 128, 139, 11, 53, 48, 98, 231, 215}, {5, 5}},  // teal
    {{158, 222, 0, 49, 90, 0, 222, 245, -89}, {5, 5}},  // lime
    {{139, 86, 34, 81, 30, 17, 208, 149, 76}, {5, 5}},  // bronze
    {{18, 27, 11, -100, -100, -100, 56, 71, 80}, {5, 5}},  // black
    {{240, 98, 0, 107, 28, 11, 255, 167, -60}, {5, 5}},  // orange
    {{118, 20, 128, 35, 0, 73, 210, 92, 255}, {5, 5}},  // purple
    {{230, 76, 141, 113, 12, 63, 355, 143, 188}, {5, 5}},  // pink
};
// A further car needs its two tables above kRows and a row in it. The tables sit in an unnamed
// namespace, so one that no row takes cannot be reached from outside.
constexpr CarPainting kPaganihuayraPainting[]{
    {"obj/paganihuayra/paganihuayra_tz01.jpg", {10, 16}},
    {"obj/paganihuayra/paganihuayra_tz02.jpg", {10, 16}},
    {"obj/paganihuayra/paganihuayra_tz03.jpg", {10, 16}},
};

// The length is deduced from the list, and that works only while every element has the same type,
// which is why each line spells out CarColorRow. Six traffic rows with an empty decal list come
// first, then 22 player cars, 28 in all. The order is visible to callers through ExlCarColor. A
// row paired with another car's table would still compile, so check both table names when copying
// a line.
constexpr std::array kRows{
    CarColorRow{"smart", kSmartColors, {}, 0.3},
    CarColorRow{"taxi_1", kTaxiColors, {}, 0.3},
    CarColorRow{"taxi_2", kTaxiColors, {}, 0.3},
    CarColorRow{"golf", kTownColors, {}, 0.3},
    CarColorRow{"car", kTownColors, {}, 0.3},
    CarColorRow{"suv", kTownColors, {}, 0.35},
    CarColorRow{"audi_tt", kAudiTtColors, kAudiTtPainting, 0.3},
    CarColorRow{"porsche", kPorscheColors, kPorschePainting, 0.31},
    CarColorRow{"camaro", kCamaroColors, kCamaroPainting, 0.34},
    CarColorRow{"gtr", kGtrColors, kGtrPainting, 0.32},
    CarColorRow{"audi", kAudiColors, kAudiPainting, 0.3},
    CarColorRow{"m6", kM6Colors, kM6Painting, 0.33},
    CarColorRow{"maserati", kMaseratiColors, kMaseratiPainting, 0.32},
    CarColorRow{"aston", kAstonColors, kAstonPainting, 0.31},
    CarColorRow{"sls_amg", kSlsAmgColors, kSlsAmgPainting, 0.3},
    CarColorRow{"bentley", kBentleyColors, kBentleyPainting, 0.35},
    CarColorRow{"ferrari", kFerrariColors, kFerrariPainting, 0.3},
    CarColorRow{"porsche_918", kPorsche918Colors, kPorsche918Painting, 0.29},
    CarColorRow{"lamborghini", kLamborghiniColors, kLamborghiniPainting, 0.28},
    CarColorRow{"lykan", kLykanColors, kLykanPainting, 0.29},
    CarColorRow{"one77", kOne77Colors, kOne77Painting, 0.31},
    CarColorRow{"p1", kP1Colors, kP1Painting, 0.28},
    CarColorRow{"bugatti", kBugattiColors, kBugattiPainting, 0.32},
    CarColorRow{"pagani", kPaganiColors, kPaganiPainting, 0.29},
    CarColorRow{"koenigsegg", kKoenigseggColors, kKoenigseggPainting, 0.29},
    CarColorRow{"ferrari_xx", kFerrariXxColors, kFerrariXxPainting, 0.28},
    CarColorRow{"ssc", kSscColors, kSscPainting, 0.28},
    CarColorRow{"paganihuayra", kPaganihuayraColors, kPaganihuayraPainting, 0.3},
};
// clang-format on

}  // namespace

// Hands out a view of kRows, not a copy. The array has static storage, so the view stays valid for
// the whole run and nobody has to release it.
std::span<const CarColorRow> ExlCarColor() { return kRows; }

// Looks for an exact, case-sensitive match of the whole name: "audi" does not find audi_tt, and
// "porsche_911" finds nothing because that row is called "porsche". An unknown or empty name gives
// null, so callers must test the result before using it. The pointer refers to the static row and
// does not expire.
const CarColorRow* FindCarColor(std::string_view name) {
  // The scan goes from the front and stops at the first match, so a second row with the same name
  // would never be found here, though ExlCarColor would still list it.
  const auto* it =
      std::find_if(kRows.begin(), kRows.end(), [name](const CarColorRow& row) { return row.name == name; });
  // The end position is one past the last row and must not be dereferenced, so it is turned into
  // null before the address of a row is taken.
  return it == kRows.end() ? nullptr : &*it;
}

}  // namespace racecore
