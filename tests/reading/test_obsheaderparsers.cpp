/*
 * Exercises the header parsers of CRnxKeywordInterpreter, above all those whose lists run over
 * several lines. A first-line parser fills a record and gives the number of items still expected;
 * its continuation parser gets the next line, the same record and that number, appends items and
 * lowers the number. A line that belongs to another record is refused with the number unchanged,
 * so the caller can read it again as a first line, which ReadFixture does on a whole header
 * fragment. The scale factor and count parsers need the observation type lists, so these have to
 * be read before them. The last test runs every cut of a set of sample lines through the parsers
 * and compares the results as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "RnxKeywordInterpreter.h"
#include "r2_test_sources.h"
#include "record_builders.h"

using r2test::HeaderLine;

namespace {

// Stands for a value that is not given in the expected results. NaN is unequal even to itself, so
// the loops test it with isnan before they compare numbers.
const double dNaN = std::numeric_limits<double>::quiet_NaN();

// ---- SYS / # / OBS TYPES ----

const char* const pObsTypes = "SYS / # / OBS TYPES";

// Follows one record over two lines, then tries continuations that go wrong. The state after the
// first line, oRecord and uRemaining, is kept and copied for each attempt.
TEST(SysObsTypes, FirstLineAndContinuations)
{
    // Announces 16 codes, but a line has room for 13 cells of four columns from column 8 on, so 16
    // - 13 = 3 are left for the next line.
    const std::string sFirst = HeaderLine("G   16 C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q C1W", pObsTypes);
    RNX_SYSOBSTYPES oRecord;
    uint8_t uRemaining = 0;
    ASSERT_EQ(CRnxKeywordInterpreter::ParseSysObsTypes(sFirst, oRecord, uRemaining), eRNX_S_OK);
    EXPECT_EQ(oRecord.uSystem, eRNX_SYS_GPS);
    EXPECT_EQ(oRecord.vCodes.size(), 13u);
    EXPECT_EQ(oRecord.vCodes[12], MakeCode("C1W"));
    EXPECT_EQ(uRemaining, 3);

    RNX_SYSOBSTYPES oComplete = oRecord;
    uint8_t uLeft = uRemaining;
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysObsTypesContinuation(HeaderLine("       L1W D1W S1W", pObsTypes),
                                                                   oComplete, uLeft),
              eRNX_S_OK);
    EXPECT_EQ(uLeft, 0);
    EXPECT_EQ(oComplete.vCodes, MakeCodes({"C1C", "L1C", "D1C", "S1C", "C2W", "L2W", "D2W", "S2W", "C5Q", "L5Q", "D5Q",
                                       "S5Q", "C1W", "L1W", "D1W", "S1W"}));

    // Four codes arrive where three are expected. The number left stops at 0 instead of wrapping
    // below it, and the fourth code is stored as well: 13 + 4 = 17. A warning therefore does not
    // mean that the record is unchanged; a line refused as a whole leaves the number at 3.
    RNX_SYSOBSTYPES oTooMany = oRecord;
    uLeft = uRemaining;
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysObsTypesContinuation(HeaderLine("       L1W D1W S1W C7Q", pObsTypes),
                                                                   oTooMany, uLeft),
              eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(uLeft, 0);
    EXPECT_EQ(oTooMany.vCodes.size(), 17u);   // items already appended stay

    struct ContinuationCase {
        const char* pData;
        eRNX_ERROR eResult;
        uint8_t uLeft;
    };
    // The 3 in the last column marks a line that was not taken: another system, or a count field
    // of 0 or less. A positive or unreadable count is ignored, so "    16 L1W D1W" takes two codes
    // and leaves 3 - 2 = 1. The blank line is no error either and takes nothing.
    const ContinuationCase aCases[] = {
        {"G      L1W D1W S1W", eRNX_S_OK, 0},                    // the record's letter
        {"R      L1W D1W S1W", eRNX_W_HEADER_DATA_UNKNOWN, 3},   // another system: a record of its own
        {"     0 L1W D1W S1W", eRNX_W_HEADER_DATA_UNKNOWN, 3},   // a count of 0
        {"    -1 L1W", eRNX_W_HEADER_DATA_UNKNOWN, 3},
        {"    16 L1W D1W", eRNX_S_OK, 1},                        // a positive count is ignored
        {"    xx L1W D1W", eRNX_S_OK, 1},
        {"       C1C", eRNX_W_HEADER_DATA_UNKNOWN, 0},           // a code already held
        {"        9M L1W D1W", eRNX_S_OK, 0},                    // an unreadable code keeps its cell
        {"", eRNX_S_OK, 3},
    };
    for (const ContinuationCase& roCase : aCases) {
        // A fresh copy for each row, since a continuation appends to the record and would change
        // the start of the next row.
        RNX_SYSOBSTYPES oCopy = oRecord;
        uLeft = uRemaining;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSysObsTypesContinuation(HeaderLine(roCase.pData, pObsTypes), oCopy, uLeft),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(uLeft, roCase.uLeft) << roCase.pData;
    }
}

// Shows what a first line leaves behind when its count and its codes disagree, and that an
// unreadable code is no error.
TEST(SysObsTypes, FirstLineRefusals)
{
    // Holds the full line instead of its data part, because one row needs a line too short to
    // carry a label.
    struct FirstCase {
        std::string sLine;
        eRNX_ERROR eResult;
        size_t uCodes;
        uint8_t uLeft;
    };
    // A repeated code is stored once and warned about; a code beyond the announced count is stored
    // too. An unreadable count drops the codes altogether. Apart from the line that is too short,
    // each row ends with 0 left, so the caller does not look for a continuation.
    const FirstCase aCases[] = {
        {HeaderLine("G    2 C1C C1C", pObsTypes), eRNX_W_HEADER_DATA_UNKNOWN, 1, 0},   // repeated code
        {HeaderLine("G    1 C1C L1C", pObsTypes), eRNX_W_HEADER_DATA_UNKNOWN, 2, 0},   // more than announced
        {HeaderLine("G   xx C1C L1C", pObsTypes), eRNX_W_HEADER_DATA_UNKNOWN, 0, 0},   // count unreadable
        {HeaderLine("G    2 L1  C1C", pObsTypes), eRNX_S_OK, 2, 0},                    // two-character code
        {HeaderLine("G    3  9M C M L1C", pObsTypes), eRNX_S_OK, 3, 0},   // unreadable codes keep their cells
        {HeaderLine("G    3 C1C     L1C", pObsTypes), eRNX_S_OK, 3, 0},
        {HeaderLine("X    1 C1C", pObsTypes), eRNX_S_OK, 1, 0},                        // letter of no system: 0
        {"G   ", eRNX_W_HEADER_DATA_UNKNOWN, 0, 77},                                  // too short
    };
    for (const FirstCase& roCase : aCases) {
        RNX_SYSOBSTYPES oRecord;
        // 77 is a marker for a value the parser did not set; the line that is too short must leave
        // it as it is.
        uint8_t uRemaining = 77;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSysObsTypes(roCase.sLine, oRecord, uRemaining), roCase.eResult)
            << roCase.sLine;
        EXPECT_EQ(oRecord.vCodes.size(), roCase.uCodes) << roCase.sLine;
        EXPECT_EQ(uRemaining, roCase.uLeft) << roCase.sLine;
    }
    RNX_SYSOBSTYPES oRecord;
    uint8_t uRemaining = 0;
    CRnxKeywordInterpreter::ParseSysObsTypes(HeaderLine("G    2 L1  C1C", pObsTypes), oRecord, uRemaining);
    EXPECT_EQ(oRecord.vCodes, MakeCodes({"L1", "C1C"}));
    // Starts from an empty record, so that the codes of the line before cannot mix with the ones
    // checked next.
    oRecord = RNX_SYSOBSTYPES();
    CRnxKeywordInterpreter::ParseSysObsTypes(HeaderLine("G    4  9M C M C1K L1C", pObsTypes), oRecord, uRemaining);
    // The unreadable cells are kept as blank codes. Observation values are assigned to codes by
    // position, so dropping the cells would move L1C from the fourth place to the first and give
    // it the values of another type.
    EXPECT_EQ(oRecord.vCodes, MakeCodes({"   ", "   ", "   ", "L1C"}));
}

// ---- SYS / SCALE FACTOR ----

const char* const pScale = "SYS / SCALE FACTOR";

// Covers the factor, the announced number of codes and the check of each code against the
// observation types of its system.
TEST(SysScaleFactor, FirstLine)
{
    // GPS appears twice on purpose. Only the first list of a system is used, so C5Q, which is in
    // the second, counts as a code the system does not have.
    const std::vector<RNX_SYSOBSTYPES> vLists = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "L2W", "C2W"}),
                                                 MakeTypes(eRNX_SYS_GPS, {"C5Q"})};
    // One row of the table; uFactor is what the out parameter must hold afterwards, also for lines
    // that end in a warning.
    struct ScaleCase {
        const char* pData;
        eRNX_ERROR eResult;
        uint16_t uFactor;
        std::vector<RNX_OBSCODE> vCodes;
        uint8_t uLeft;
    };
    // A factor of 20 or a blank one refuses the line and gives 0, while 1, 10, 100 and 1000 are
    // accepted. A code that is unknown or repeated is skipped but still uses up its place: three
    // announced, two stored, none left. No codes at all is valid and means all types of the
    // system. For R the factor is kept although no code can be matched.
    const ScaleCase aCases[] = {
        {"G   10  2 L1C L2W", eRNX_S_OK, 10, MakeCodes({"L1C", "L2W"}), 0},
        {"G   20  2 L1C L2W", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, 0},
        {"G       2 L1C L2W", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, 0},   // blank factor
        {"G    1", eRNX_S_OK, 1, {}, 0},                                // all types of the system
        {"G  100  3 L1C C5Q L2W", eRNX_W_HEADER_DATA_UNKNOWN, 100, MakeCodes({"L1C", "L2W"}), 0},   // C5Q: 2nd list
        {"G  100  3 L1C L1C L2W", eRNX_W_HEADER_DATA_UNKNOWN, 100, MakeCodes({"L1C", "L2W"}), 0},   // repeated
        {"G 1000  4 L1C L2W", eRNX_S_OK, 1000, MakeCodes({"L1C", "L2W"}), 2},
        {"G   10  1 L1C L2W", eRNX_W_HEADER_DATA_UNKNOWN, 10, MakeCodes({"L1C", "L2W"}), 0},   // beyond the count
        {"R   10  1 C1C", eRNX_W_HEADER_DATA_UNKNOWN, 10, {}, 0},       // no types of R yet
    };
    for (const ScaleCase& roCase : aCases) {
        RNX_SCALEFACTOR oRecord;
        uint16_t uFactor = 0;
        uint8_t uRemaining = 77;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSysScaleFactor(HeaderLine(roCase.pData, pScale), uFactor, oRecord,
                                                              uRemaining, vLists),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(uFactor, roCase.uFactor) << roCase.pData;
        EXPECT_EQ(oRecord.vCodes, roCase.vCodes) << roCase.pData;
        EXPECT_EQ(uRemaining, roCase.uLeft) << roCase.pData;
    }
}

// Continues a record that announced four codes and gave two, so two are left at the start of each
// row.
TEST(SysScaleFactor, Continuation)
{
    const std::vector<RNX_SYSOBSTYPES> vLists = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "L2W", "C2W"})};
    RNX_SCALEFACTOR oFirst;
    uint16_t uFactor = 0;
    uint8_t uFirstLeft = 0;
    ASSERT_EQ(CRnxKeywordInterpreter::ParseSysScaleFactor(HeaderLine("G 1000  4 L1C L2W", pScale), uFactor, oFirst,
                                                          uFirstLeft, vLists),
              eRNX_S_OK);
    struct ContinuationCase {
        const char* pData;
        eRNX_ERROR eResult;
        size_t uCodes;
        uint8_t uLeft;
    };
    // Two kinds of mismatch behave differently. Another system refuses the line: two codes stay
    // and two are still expected. Another factor only warns: C1C and C2W are stored and the number
    // left drops to 0. A code found in no list is skipped but lowers the number as well.
    const ContinuationCase aCases[] = {
        {"          C1C C2W", eRNX_S_OK, 4, 0},
        {"G 1000    C1C C2W", eRNX_S_OK, 4, 0},                      // factor repeated
        {"G  100    C1C C2W", eRNX_W_HEADER_DATA_UNKNOWN, 4, 0},     // another factor
        {"R         C1C C2W", eRNX_W_HEADER_DATA_UNKNOWN, 2, 2},     // another system
        {"          C1C C5Q", eRNX_W_HEADER_DATA_UNKNOWN, 3, 0},     // a code of no list: skipped
        {"          C1C C2W L1C", eRNX_W_HEADER_DATA_UNKNOWN, 4, 0},   // more than expected
    };
    for (const ContinuationCase& roCase : aCases) {
        // Copies of the record and the number left keep the rows independent; uFactor is passed as
        // the value the first line gave.
        RNX_SCALEFACTOR oRecord = oFirst;
        uint8_t uLeft = uFirstLeft;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSysScaleFactorContinuation(HeaderLine(roCase.pData, pScale), uFactor,
                                                                          oRecord, uLeft, vLists),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(oRecord.vCodes.size(), roCase.uCodes) << roCase.pData;
        EXPECT_EQ(uLeft, roCase.uLeft) << roCase.pData;
    }
}

// ---- SYS / PHASE SHIFT ----

const char* const pShift = "SYS / PHASE SHIFT";

// One row for a first line. uVersionCode belongs to the interpreter object, because the version
// decides whether a two-character code is acceptable.
struct ShiftCase {
    uint32_t uVersionCode;
    const char* pData;
    eRNX_ERROR eResult;
    RNX_OBSCODE oCode;
    double dCorrection;    // NaN: expected NaN
    std::vector<uint8_t> vSatellites;
    uint8_t uLeft;
};

// Checks what is stored and what is left untouched for each way a line can be incomplete or wrong.
TEST(SysPhaseShift, FirstLine)
{
    // L2 without an attribute is accepted for 3.01 and for version code 0, but refused for 3.02
    // and 3.03 before the correction is read. A satellite out of range, like G40, is skipped yet
    // counted, so three announced leave 0. An unreadable one, like GXX, ends the parse with a read
    // error and stores no satellite here. In the last row 12 are announced and ten fit on the
    // line, which leaves 2.
    const ShiftCase aCases[] = {
        {eRNX_VERSION_303, "G L2S -0.25000   2 G01 G02", eRNX_S_OK, MakeCode("L2S"), -0.25, {1, 2}, 0},
        {eRNX_VERSION_303, "G L2S -0.25000  2 G01 G02", eRNX_S_OK, MakeCode("L2S"), -0.25, {1, 2}, 0},   // count a column early
        {eRNX_VERSION_303, "G L2  -0.25000  2 G01 G02", eRNX_W_HEADER_DATA_UNKNOWN, MakeCode("L2"), 0.0, {}, 77},
        {eRNX_VERSION_302, "G L2  -0.25000  2 G01 G02", eRNX_W_HEADER_DATA_UNKNOWN, MakeCode("L2"), 0.0, {}, 77},
        {eRNX_VERSION_301, "G L2  -0.25000  2 G01 G02", eRNX_S_OK, MakeCode("L2"), -0.25, {1, 2}, 0},
        {0, "G L2  -0.25000", eRNX_S_OK, MakeCode("L2"), -0.25, {}, 0},
        {eRNX_VERSION_303, "G L1C", eRNX_S_OK, MakeCode("L1C"), dNaN, {}, 0},
        {eRNX_VERSION_303, "G     -0.25000", eRNX_S_OK, MakeCode(""), -0.25, {}, 0},   // the system alone: no error
        {eRNX_VERSION_303, "G L1C  0.00000  3 G01 G40 G02", eRNX_W_DATA_PRN_INVALID, MakeCode("L1C"), 0.0, {1, 2}, 0},
        {eRNX_VERSION_303, "G L1C  0.00000  1 G00", eRNX_W_DATA_PRN_INVALID, MakeCode("L1C"), 0.0, {}, 0},
        {eRNX_VERSION_303, "G L1C  0.00000  2 GXX G01", eRNX_W_DATA_READ_ERROR, MakeCode("L1C"), 0.0, {}, 77},
        {eRNX_VERSION_303, "G L1C  0.00000    GXX G01", eRNX_W_DATA_READ_ERROR, MakeCode("L1C"), 0.0, {}, 0},
        {eRNX_VERSION_303, "S L1C  0.00000  1 S20", eRNX_S_OK, MakeCode("L1C"), 0.0, {120}, 0},
        {eRNX_VERSION_303, "R L1C  0.00000  1 S20", eRNX_W_DATA_PRN_INVALID, MakeCode("L1C"), 0.0, {}, 0},  // R range
        {eRNX_VERSION_303, "G L1C  0.00000  1 G01 G02", eRNX_W_HEADER_DATA_UNKNOWN, MakeCode("L1C"), 0.0, {1, 2}, 0},
        {eRNX_VERSION_303, "G L1C   -0.250", eRNX_W_HEADER_DATA_UNKNOWN, MakeCode("L1C"), dNaN, {}, 77},  // point moved
        {eRNX_VERSION_303, "G L1C  0.50000  12 G01 G02 G03 G04 G05 G06 G07 G08 G09 G10", eRNX_S_OK, MakeCode("L1C"), 0.5,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2},
    };
    for (const ShiftCase& roCase : aCases) {
        // This parser needs an object, since it reads uVersionCode from it; the continuation
        // parser does not and is called without one.
        CRnxKeywordInterpreter oInterpreter;
        oInterpreter.uVersionCode = roCase.uVersionCode;
        RNX_PHASESHIFT oRecord;
        // Starting at 0.0 makes two failures distinct: a line refused before the correction is
        // read leaves 0.0, while a correction with its point in the wrong column gives NaN.
        double dCorrection = 0.0;
        uint8_t uRemaining = 77;
        EXPECT_EQ(oInterpreter.ParseSysPhaseShift(HeaderLine(roCase.pData, pShift), dCorrection, oRecord, uRemaining),
                  roCase.eResult) << roCase.pData;
        // The expected system is derived from the first letter of the row: S, R, and GPS for the
        // rest. A row for another system needs a further branch here.
        EXPECT_EQ(oRecord.uSystem, static_cast<uint32_t>(roCase.pData[0] == 'S' ? eRNX_SYS_SBAS
                                                         : roCase.pData[0] == 'R' ? eRNX_SYS_GLONASS
                                                                                  : eRNX_SYS_GPS));
        EXPECT_EQ(oRecord.oCode, roCase.oCode) << roCase.pData;
        // EXPECT_EQ would fail on NaN even when NaN is the right answer.
        if (std::isnan(roCase.dCorrection))
            EXPECT_TRUE(std::isnan(dCorrection)) << roCase.pData;
        else
            EXPECT_EQ(dCorrection, roCase.dCorrection) << roCase.pData;
        EXPECT_EQ(oRecord.vSatellites, roCase.vSatellites) << roCase.pData;
        EXPECT_EQ(uRemaining, roCase.uLeft) << roCase.pData;
    }
}

// A continuation may leave system, code and correction blank, or repeat them; whatever it repeats
// must agree with the record it continues.
TEST(SysPhaseShift, Continuation)
{
    CRnxKeywordInterpreter oInterpreter;
    oInterpreter.uVersionCode = eRNX_VERSION_303;
    RNX_PHASESHIFT oFirst;
    double dCorrection = 0.0;
    uint8_t uFirstLeft = 0;
    ASSERT_EQ(oInterpreter.ParseSysPhaseShift(
                  HeaderLine("G L1C  0.50000  12 G01 G02 G03 G04 G05 G06 G07 G08 G09 G10", pShift), dCorrection, oFirst,
                  uFirstLeft),
              eRNX_S_OK);
    // Twelve satellites announced, ten on the line. The rows below are counted from these ten
    // stored and two left.
    ASSERT_EQ(uFirstLeft, 2);
    struct ContinuationCase {
        std::string sLine;
        eRNX_ERROR eResult;
        size_t uSatellites;
        uint8_t uLeft;
    };
    // The rows with 10 and 2 are refused as a whole, because they name another code, correction or
    // system. G40 is skipped but counted: 11 stored, 0 left. GXX ends the line with a read error
    // after G11 was appended, so the list has grown to 11 while the number left is still 2. A
    // third satellite is stored with a warning, giving 13.
    const ContinuationCase aCases[] = {
        {HeaderLine("                  G11 G12", pShift), eRNX_S_OK, 12, 0},
        {HeaderLine("G L1C  0.50000    G11 G12", pShift), eRNX_S_OK, 12, 0},             // repeats code, correction
        {HeaderLine("                  G11 G12", "SYS / PHASE SHIFTS"), eRNX_S_OK, 12, 0},   // either label text
        {HeaderLine("G L2C  0.50000    G11 G12", pShift), eRNX_W_HEADER_DATA_UNKNOWN, 10, 2},   // another code
        {HeaderLine("G L1C  0.25000    G11 G12", pShift), eRNX_W_HEADER_DATA_UNKNOWN, 10, 2},   // another correction
        {HeaderLine("E                 G11 G12", pShift), eRNX_W_HEADER_DATA_UNKNOWN, 10, 2},   // another system
        {HeaderLine("                  G11 G40", pShift), eRNX_W_DATA_PRN_INVALID, 11, 0},
        {HeaderLine("                  G11 G12 G13", pShift), eRNX_W_HEADER_DATA_UNKNOWN, 13, 0},
        {HeaderLine("                  G11 GXX", pShift), eRNX_W_DATA_READ_ERROR, 11, 2},
    };
    for (const ContinuationCase& roCase : aCases) {
        // oFirst and uFirstLeft stay as the first line left them, so that each row starts with ten
        // satellites and two to come.
        RNX_PHASESHIFT oRecord = oFirst;
        uint8_t uLeft = uFirstLeft;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(roCase.sLine, dCorrection, oRecord, uLeft),
                  roCase.eResult) << roCase.sLine;
        EXPECT_EQ(oRecord.vSatellites.size(), roCase.uSatellites) << roCase.sLine;
        EXPECT_EQ(uLeft, roCase.uLeft) << roCase.sLine;
    }
    // A first line without correction (NaN) refuses a continuation that gives one.
    RNX_PHASESHIFT oBlank;
    double dBlank = 0.0;
    uint8_t uLeft = 0;
    // The literal is split to make the columns countable: five characters, then twelve blanks, so
    // the count 2 stands in column 18 and the correction field stays blank. dBlank becomes NaN,
    // and with G01 taken one satellite is left.
    ASSERT_EQ(oInterpreter.ParseSysPhaseShift(HeaderLine("G L1C" "            " "2 G01", pShift), dBlank, oBlank, uLeft),
              eRNX_S_OK);
    ASSERT_EQ(uLeft, 1);
    // Not given is not the same as a correction of zero, so a line with 0.00000 belongs to another
    // record. The refusal must leave the record and the number untouched, because the next call
    // continues with the same variables.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(HeaderLine("G L1C  0.00000    G02", pShift),
                                                                     dBlank, oBlank, uLeft),
              eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(HeaderLine("G L1C             G02", pShift),
                                                                     dBlank, oBlank, uLeft),
              eRNX_S_OK);
    EXPECT_EQ(uLeft, 0);
}

// ---- GLONASS SLOT / FRQ # ----

const char* const pSlots = "GLONASS SLOT / FRQ #";

// One row for a first line or a continuation; vEntries holds pairs of slot and frequency number.
struct SlotCase {
    const char* pData;
    eRNX_ERROR eResult;
    std::vector<std::pair<int, int>> vEntries;
    uint8_t uLeft;
};

// Turns the entries into pairs of int, which the test framework can compare as a whole and print
// as numbers when they differ.
std::vector<std::pair<int, int>> Pairs(const std::vector<RNX_GLOSLOTFRQ>& rvEntries)
{
    std::vector<std::pair<int, int>> vPairs;
    for (const RNX_GLOSLOTFRQ& roEntry : rvEntries)
        vPairs.emplace_back(roEntry.uSlot, roEntry.iFrequencyNumber);
    return vPairs;
}

// Checks the announced count, the slot range and the range of the frequency number.
TEST(GlonassSlotFrq, FirstLine)
{
    // Frequency numbers run from -7 to 13: both ends are taken, while -8 and 14 are read errors
    // that leave the number at its preset 77. A slot out of range is less serious: R25 is skipped
    // and counted, so 24 - 2 = 22 are left with one entry stored. The satellite letter is not
    // forced to be R; G01 is tested against the range of G. An extra pair beyond the count is
    // stored and warned about.
    const SlotCase aCases[] = {
        {" 24 R01  1 R02 -4 R03  5", eRNX_S_OK, {{1, 1}, {2, -4}, {3, 5}}, 21},
        {" 24 R01  1 R25  1", eRNX_W_DATA_PRN_INVALID, {{1, 1}}, 22},  // slot out of range: skipped
        {" 24 R01 14", eRNX_W_DATA_READ_ERROR, {}, 77},
        {" 24 R01 -8", eRNX_W_DATA_READ_ERROR, {}, 77},
        {" 24 R01 -7 R02 13", eRNX_S_OK, {{1, -7}, {2, 13}}, 22},
        {" 24 01  1", eRNX_W_DATA_READ_ERROR, {}, 77},                 // no letter
        {" 24 R01", eRNX_W_DATA_READ_ERROR, {}, 77},                   // no frequency number
        {" 24 G01  1", eRNX_S_OK, {{1, 1}}, 23},                       // the letter's own range
        {" xx R01  1", eRNX_W_HEADER_DATA_UNKNOWN, {}, 0},
        {"  1 R01  1 R02 -4", eRNX_W_HEADER_DATA_UNKNOWN, {{1, 1}, {2, -4}}, 0},
        {"  3", eRNX_S_OK, {}, 3},
    };
    for (const SlotCase& roCase : aCases) {
        std::vector<RNX_GLOSLOTFRQ> vEntries;
        uint8_t uRemaining = 77;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseGlonassSlotFrq(HeaderLine(roCase.pData, pSlots), vEntries, uRemaining),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(Pairs(vEntries), roCase.vEntries) << roCase.pData;
        EXPECT_EQ(uRemaining, roCase.uLeft) << roCase.pData;
    }
}

TEST(GlonassSlotFrq, Continuation)
{
    // Ten slots are announced and eight pairs fit on the line, which leaves the two that the rows
    // below start from.
    std::vector<RNX_GLOSLOTFRQ> vFirst;
    uint8_t uFirstLeft = 0;
    ASSERT_EQ(CRnxKeywordInterpreter::ParseGlonassSlotFrq(
                  HeaderLine(" 10 R01  1 R02 -4 R03  5 R04  6 R05  1 R06 -4 R07  5 R08  6", pSlots), vFirst, uFirstLeft),
              eRNX_S_OK);
    ASSERT_EQ(uFirstLeft, 2);
    // The entries go into an empty vector for each row, not behind those of the first line, so the
    // expected lists hold only what the continuation adds. R26 is skipped but uses up the last
    // expected place. The blank line is accepted, takes nothing and leaves 2.
    const SlotCase aCases[] = {
        {"    R09 -2 R10 -7", eRNX_S_OK, {{9, -2}, {10, -7}}, 0},
        {" 10 R09 -2 R10 -7", eRNX_S_OK, {{9, -2}, {10, -7}}, 0},          // the count field is ignored
        {"    R09 -2 R10 -7 R11  0", eRNX_W_HEADER_DATA_UNKNOWN, {{9, -2}, {10, -7}, {11, 0}}, 0},
        {"    R09 -2 R26  0", eRNX_W_DATA_PRN_INVALID, {{9, -2}}, 0},
        {"", eRNX_S_OK, {}, 2},
    };
    for (const SlotCase& roCase : aCases) {
        std::vector<RNX_GLOSLOTFRQ> vEntries;
        uint8_t uLeft = uFirstLeft;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseGlonassSlotFrqContinuation(HeaderLine(roCase.pData, pSlots), vEntries,
                                                                          uLeft),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(Pairs(vEntries), roCase.vEntries) << roCase.pData;
        EXPECT_EQ(uLeft, roCase.uLeft) << roCase.pData;
    }
}

// ---- GLONASS COD/PHS/BIS ----

TEST(GlonassCodPhsBis, Biases)
{
    const char* const pLabel = "GLONASS COD/PHS/BIS";
    // adBiases has a fixed order of codes whatever the order on the line, so a row with the codes
    // shuffled has the same expectation as one in the usual order.
    struct BiasCase {
        std::string sLine;
        eRNX_ERROR eResult;
        double adBiases[4];   // C1C, C1P, C2C, C2P; NaN = expected NaN
    };
    // A bias is assigned by the code before it, not by its place on the line. A code with a blank
    // bias, or one missing from the line, reads NaN without an error. Phase codes such as L1C and
    // codes in lower case are read errors, and a line of another label is refused.
    const BiasCase aCases[] = {
        {HeaderLine(" C1C  -10.000 C1P  -10.123 C2C  -10.432 C2P  -10.634", pLabel), eRNX_S_OK,
         {-10.0, -10.123, -10.432, -10.634}},
        {HeaderLine(" C2P  -10.634 C1C  -10.000 C2C  -10.432 C1P  -10.123", pLabel), eRNX_S_OK,
         {-10.0, -10.123, -10.432, -10.634}},   // each bias lands on its own code
        {HeaderLine(" C1C  1.5D+00", pLabel), eRNX_S_OK, {1.5, dNaN, dNaN, dNaN}},
        {HeaderLine(" C1C  -71.940 C1P          C2C  -71.940 C2P", pLabel), eRNX_S_OK, {-71.94, dNaN, -71.94, dNaN}},
        {HeaderLine("", pLabel), eRNX_S_OK, {dNaN, dNaN, dNaN, dNaN}},
        {HeaderLine(" L1C    1.000 L1P    2.000 L2C    3.000 L2P    4.000", pLabel), eRNX_W_DATA_READ_ERROR,
         {dNaN, dNaN, dNaN, dNaN}},
        {HeaderLine(" c1c    1.000", pLabel), eRNX_W_DATA_READ_ERROR, {dNaN, dNaN, dNaN, dNaN}},   // upper case only
        {HeaderLine(" C1C  -10.000", "COMMENT"), eRNX_W_HEADER_DATA_UNKNOWN, {dNaN, dNaN, dNaN, dNaN}},
    };
    for (const BiasCase& roCase : aCases) {
        RNX_GLOCODPHSBIS oBiases;
        // Presets the four biases, so a value left by the record's own initial state cannot be
        // mistaken for one that was read.
        oBiases.dC1C = oBiases.dC1P = oBiases.dC2C = oBiases.dC2P = dNaN;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseGlonassCodPhsBis(roCase.sLine, oBiases), roCase.eResult) << roCase.sLine;
        // Same order as adBiases: C1C, C1P, C2C, C2P. The index printed on failure refers to this
        // order.
        const double adGot[4] = {oBiases.dC1C, oBiases.dC1P, oBiases.dC2C, oBiases.dC2P};
        for (size_t i = 0; i < 4; ++i) {
            if (std::isnan(roCase.adBiases[i]))
                EXPECT_TRUE(std::isnan(adGot[i])) << roCase.sLine << " bias " << i;
            else
                EXPECT_DOUBLE_EQ(adGot[i], roCase.adBiases[i]) << roCase.sLine << " bias " << i;
        }
    }
}

// ---- PRN / # OF OBS ----

const char* const pPrn = "PRN / # OF OBS";

// One row for a first line. In vCounts -1 means that the count is not given for the code at that
// position.
struct PrnCase {
    const char* pData;
    eRNX_ERROR eResult;
    uint8_t uSatellite;
    std::vector<int32_t> vCounts;
    uint8_t uLeft;
};

// Takes the counts alone, which makes the expected lists short; the code of each count is checked
// separately in the tests.
std::vector<int32_t> CountsOf(const RNX_PRNOBSCOUNT& roRecord)
{
    std::vector<int32_t> vCounts;
    for (const RNX_OBSCOUNT& roCount : roRecord.vCounts)
        vCounts.push_back(roCount.iCount);
    return vCounts;
}

TEST(PrnNrOfObs, FixedCountFields)
{
    // The lengths of the lists matter. A line has nine count fields, so the nine Galileo types
    // just fill one and the twelve GLONASS types need a second line.
    const std::vector<RNX_SYSOBSTYPES> vLists = {
        MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "D1C", "S1C"}), MakeTypes(eRNX_SYS_SBAS, {"C1C", "L1C"}),
        MakeTypes(eRNX_SYS_GALILEO, {"C1C", "L1C", "D1C", "S1C", "C5Q", "L5Q", "D5Q", "S5Q", "C7Q"}),
        MakeTypes(eRNX_SYS_GLONASS, {"C1C", "L1C", "D1C", "S1C", "C2P", "L2P", "D2P", "S2P", "C2C", "L2C", "D2C", "S2C"})};
    // Fields have fixed columns, so a blank one gives -1 and the counts after it keep their codes.
    // Blank fields at the end depend on the length of the record. With nine Galileo types, four
    // counts give four entries and 9 - 4 = 5 left. With twelve GLONASS types the line cannot be
    // the last one, so seven counts are filled up with two -1 to nine, and 12 - 9 = 3 are left.
    // S20 is stored as satellite 120.
    const PrnCase aCases[] = {
        {"   G01  3456  3456  3450  3450", eRNX_S_OK, 1, {3456, 3456, 3450, 3450}, 0},
        // a blank field is a count not given for its own code; the counts after it keep their codes
        {"   G01  3456        3450  3450", eRNX_S_OK, 1, {3456, -1, 3450, 3450}, 0},
        {"   G01              3450", eRNX_S_OK, 1, {-1, -1, 3450}, 1},
        {"   G01  3456  abcd  3450  3450", eRNX_S_OK, 1, {3456, -1, 3450, 3450}, 0},   // unreadable: not given
        {"   G01  3456  3456  3450  3450    12", eRNX_W_HEADER_DATA_UNKNOWN, 1, {3456, 3456, 3450, 3450}, 0},
        {"   G01", eRNX_S_OK, 1, {}, 4},
        {"   S20    10    11", eRNX_S_OK, 120, {10, 11}, 0},
        {"   G33  3456", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, 0},
        {"   G00  3456", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, 0},
        {"   G    3456", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, 0},
        {"   C01  3456", eRNX_W_HEADER_DATA_UNKNOWN, 1, {}, 0},   // no types of the system
        {"   E05  3456  3456  3450  3450", eRNX_S_OK, 5, {3456, 3456, 3450, 3450}, 5},
        // the record goes on beyond this line: its blank fields are counts not given
        {"   R05   100   100   100   100   100   100   100", eRNX_S_OK, 5, {100, 100, 100, 100, 100, 100, 100, -1, -1},
         3},
    };
    for (const PrnCase& roCase : aCases) {
        RNX_PRNOBSCOUNT oRecord;
        uint8_t uRemaining = 77;
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObs(HeaderLine(roCase.pData, pPrn), oRecord, uRemaining, vLists),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(oRecord.uSatellite, roCase.uSatellite) << roCase.pData;
        EXPECT_EQ(CountsOf(oRecord), roCase.vCounts) << roCase.pData;
        EXPECT_EQ(uRemaining, roCase.uLeft) << roCase.pData;
        // Count i must carry the code at position i of its system's list. The access through at()
        // throws if there are more counts than types, instead of reading past the list.
        const std::vector<RNX_OBSCODE> vTypes = CRnxKeywordInterpreter::GetObsTypesOfSystem(vLists, oRecord);
        for (size_t i = 0; i < oRecord.vCounts.size(); ++i)
            EXPECT_EQ(oRecord.vCounts[i].oCode, vTypes.at(i)) << roCase.pData << " count " << i;
    }
}

// Continues two kinds of record: one cut short on its first line, and one that needs two lines.
TEST(PrnNrOfObs, Continuation)
{
    const std::vector<RNX_SYSOBSTYPES> vLists = {
        MakeTypes(eRNX_SYS_GALILEO, {"C1C", "L1C", "D1C", "S1C", "C5Q", "L5Q", "D5Q", "S5Q", "C7Q"}),
        MakeTypes(eRNX_SYS_GLONASS, {"C1C", "L1C", "D1C", "S1C", "C2P", "L2P", "D2P", "S2P", "C2C", "L2C", "D2C", "S2C"})};
    {
        // The first line gives four of nine counts, and the continuation goes on with the fifth
        // type, although its values start again in the first field. The last count therefore
        // belongs to the ninth code, C7Q.
        RNX_PRNOBSCOUNT oRecord;
        uint8_t uLeft = 0;
        ASSERT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObs(HeaderLine("   E05  3456  3456  3450  3450", pPrn), oRecord,
                                                          uLeft, vLists),
                  eRNX_S_OK);
        ASSERT_EQ(uLeft, 5);
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(
                      HeaderLine("        3400  3400  3390  3390  3300", pPrn), oRecord, uLeft, vLists),
                  eRNX_S_OK);
        EXPECT_EQ(uLeft, 0);
        EXPECT_EQ(CountsOf(oRecord), (std::vector<int32_t>{3456, 3456, 3450, 3450, 3400, 3400, 3390, 3390, 3300}));
        EXPECT_EQ(oRecord.vCounts[8].oCode, MakeCode("C7Q"));
    }
    // A full first line: nine of twelve counts, so the last three types are open. The rows below
    // work on copies of it.
    RNX_PRNOBSCOUNT oFirst;
    uint8_t uFirstLeft = 0;
    ASSERT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObs(
                  HeaderLine("   R05   100   100   100   100   100   100   100   100   100", pPrn), oFirst, uFirstLeft,
                  vLists),
              eRNX_S_OK);
    ASSERT_EQ(uFirstLeft, 3);
    struct ContinuationCase {
        const char* pData;
        eRNX_ERROR eResult;
        std::vector<int32_t> vAdded;
        uint8_t uLeft;
    };
    // A line that names a satellite must name the record's own; another number, another system or
    // a number without its letter refuses the line and leaves 3. A blank field before a count
    // gives -1, while blanks at the end give nothing, so a lone 10 leaves two open. A count beyond
    // the last type is warned about and dropped, whereas surplus observation codes and satellites
    // are stored.
    const ContinuationCase aCases[] = {
        {"          10    11    12", eRNX_S_OK, {10, 11, 12}, 0},
        {"                11    12", eRNX_S_OK, {-1, 11, 12}, 0},
        {"          10", eRNX_S_OK, {10}, 2},
        {"   R05    10    11    12", eRNX_S_OK, {10, 11, 12}, 0},                     // its own satellite again
        {"   R06    10    11    12", eRNX_W_HEADER_DATA_UNKNOWN, {}, 3},              // another satellite
        {"    05    10    11    12", eRNX_W_HEADER_DATA_UNKNOWN, {}, 3},              // a number without letter
        {"   G05    10    11    12", eRNX_W_HEADER_DATA_UNKNOWN, {}, 3},              // another system
        {"          10    11    12    13", eRNX_W_HEADER_DATA_UNKNOWN, {10, 11, 12}, 0},   // beyond the types
    };
    for (const ContinuationCase& roCase : aCases) {
        RNX_PRNOBSCOUNT oRecord = oFirst;
        uint8_t uLeft = uFirstLeft;
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(HeaderLine(roCase.pData, pPrn), oRecord, uLeft,
                                                                      vLists),
                  roCase.eResult) << roCase.pData;
        // The nine counts of the first line must survive unchanged in front of the added ones,
        // also when the line is refused.
        std::vector<int32_t> vExpected(9, 100);
        vExpected.insert(vExpected.end(), roCase.vAdded.begin(), roCase.vAdded.end());
        EXPECT_EQ(CountsOf(oRecord), vExpected) << roCase.pData;
        EXPECT_EQ(uLeft, roCase.uLeft) << roCase.pData;
    }
}

// ---- every continuation parser refuses a line of another label ----

TEST(Continuations, RefuseLinesOfAnotherLabel)
{
    // The same check for the five continuation parsers: a line of another label must give a
    // warning and change neither the record nor the number left. Without this rule a comment or
    // the next record in a header would be taken as part of an unfinished list.
    const std::vector<RNX_SYSOBSTYPES> vLists = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "D1C", "S1C"})};
    // The list holds the label of each parser tested below, three other known labels or texts that
    // belong to none of them, and so every parser sees the labels of the other four.
    for (const char* pLabel : {"COMMENT", "END OF HEADER", "SYS / # / OBS TYPES", "SYS / SCALE FACTOR",
                               "SYS / PHASE SHIFT", "GLONASS SLOT / FRQ #", "PRN / # OF OBS", "XYZ"}) {
        const std::string sLabel = pLabel;
        // The data holds a code, counts and a satellite, so that the line offers something
        // readable to several of the parsers and the label is the reason for the refusal.
        const std::string sLine = HeaderLine("          C1C   100   100 G01", sLabel);
        {
            RNX_SYSOBSTYPES oRecord = vLists[0];
            uint8_t uLeft = 5;
            const eRNX_ERROR eResult = CRnxKeywordInterpreter::ParseSysObsTypesContinuation(sLine, oRecord, uLeft);
            // With its own label the line is no case for this test, so the result is left
            // unchecked. The other four blocks do the same with their labels.
            if (sLabel != "SYS / # / OBS TYPES") {
                EXPECT_EQ(eResult, eRNX_W_HEADER_DATA_UNKNOWN) << pLabel;
                EXPECT_EQ(oRecord.vCodes.size(), 4u) << pLabel;
                EXPECT_EQ(uLeft, 5) << pLabel;
            }
        }
        {
            // System and number left are set by hand to look like a record whose first line has
            // been read; the factor of 10 in the call plays the same part.
            RNX_SCALEFACTOR oRecord;
            oRecord.uSystem = eRNX_SYS_GPS;
            uint8_t uLeft = 5;
            const eRNX_ERROR eResult =
                CRnxKeywordInterpreter::ParseSysScaleFactorContinuation(sLine, 10, oRecord, uLeft, vLists);
            if (sLabel != "SYS / SCALE FACTOR") {
                EXPECT_EQ(eResult, eRNX_W_HEADER_DATA_UNKNOWN) << pLabel;
                EXPECT_TRUE(oRecord.vCodes.empty()) << pLabel;
                EXPECT_EQ(uLeft, 5) << pLabel;
            }
        }
        {
            // The code is set along with the system, because a continuation is compared with both.
            RNX_PHASESHIFT oRecord;
            oRecord.uSystem = eRNX_SYS_GPS;
            oRecord.oCode = MakeCode("L1C");
            uint8_t uLeft = 5;
            const eRNX_ERROR eResult = CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(sLine, 0.0, oRecord, uLeft);
            if (sLabel != "SYS / PHASE SHIFT") {
                EXPECT_EQ(eResult, eRNX_W_HEADER_DATA_UNKNOWN) << pLabel;
                EXPECT_TRUE(oRecord.vSatellites.empty()) << pLabel;
                EXPECT_EQ(uLeft, 5) << pLabel;
            }
        }
        {
            std::vector<RNX_GLOSLOTFRQ> vEntries;
            uint8_t uLeft = 5;
            // Builds a line of its own with a valid slot and frequency number, which the common
            // line does not have.
            const eRNX_ERROR eResult =
                CRnxKeywordInterpreter::ParseGlonassSlotFrqContinuation(HeaderLine("    R01  1", sLabel), vEntries, uLeft);
            if (sLabel != "GLONASS SLOT / FRQ #") {
                EXPECT_EQ(eResult, eRNX_W_HEADER_DATA_UNKNOWN) << pLabel;
                EXPECT_TRUE(vEntries.empty()) << pLabel;
                EXPECT_EQ(uLeft, 5) << pLabel;
            }
        }
        {
            // The record names G01 and has no counts yet, so the number left is the full 4 of the
            // GPS list.
            RNX_PRNOBSCOUNT oRecord;
            oRecord.uSystem = eRNX_SYS_GPS;
            oRecord.uSatellite = 1;
            uint8_t uLeft = 4;
            const eRNX_ERROR eResult = CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(
                HeaderLine("         100   100", sLabel), oRecord, uLeft, vLists);
            if (sLabel != "PRN / # OF OBS") {
                EXPECT_EQ(eResult, eRNX_W_HEADER_DATA_UNKNOWN) << pLabel;
                EXPECT_TRUE(oRecord.vCounts.empty()) << pLabel;
                EXPECT_EQ(uLeft, 4) << pLabel;
            }
        }
    }
}

// ---- a header fragment read line by line, with refused continuation lines read again ----

void ReadFixture(const std::string& rsPath)
{
    // Binary mode keeps a carriage return on platforms that would otherwise convert line ends. The
    // loop below removes it, so both forms of the file go through the same code and must give the
    // same records. The function returns void because the ASSERT macros leave it with a plain
    // return.
    std::ifstream oFile(rsPath, std::ios::binary);
    ASSERT_TRUE(oFile.is_open()) << rsPath;
    std::vector<std::string> vLines;
    for (std::string sLine; std::getline(oFile, sLine);) {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        vLines.push_back(sLine);
    }

    // Filled while the lines are read. vObsTypes serves the count records too, so the type lists
    // have to come before them in the file.
    RNX_PGMRUNBYDATE oProgram;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    std::vector<RNX_PRNOBSCOUNT> vCounts;
    size_t uRefused = 0;
    // Works by index instead of a range loop, because a record may take the lines after it. The
    // inner loops move uLine forward only for a line that was accepted.
    for (size_t uLine = 0; uLine < vLines.size(); ++uLine) {
        const std::string& rsLine = vLines[uLine];
        // Decides which first-line parser gets the line. Lines with other labels pass without a
        // check.
        const eRNX_LABEL eLabel = CRnxKeywordInterpreter::GetLabel(rsLine, eRNX_FILETYPE_OBS);
        uint8_t uRemaining = 0;
        if (eLabel == eLABEL_PGM_RUN_BY_DATE) {
            EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(rsLine, oProgram), eRNX_S_OK);
        } else if (eLabel == eLABEL_SYS_NR_OBS_TYPES) {
            RNX_SYSOBSTYPES oRecord;
            EXPECT_EQ(CRnxKeywordInterpreter::ParseSysObsTypes(rsLine, oRecord, uRemaining), eRNX_S_OK) << uLine;
            // Looks one line ahead while items are missing. The second condition stops at the end
            // of the file when a list is never completed.
            while (uRemaining > 0 && uLine + 1 < vLines.size()) {
                if (CRnxKeywordInterpreter::ParseSysObsTypesContinuation(vLines[uLine + 1], oRecord, uRemaining) !=
                    eRNX_S_OK) {
                    ++uRefused;   // given back: read again as a line of its own
                    break;
                }
                ++uLine;
            }
            // Stored only after the continuations, so that the list is complete before a count
            // record is matched against it.
            vObsTypes.push_back(oRecord);
        } else if (eLabel == eLABEL_PRN_NR_OF_OBS) {
            RNX_PRNOBSCOUNT oRecord;
            EXPECT_EQ(CRnxKeywordInterpreter::ParsePrnNrOfObs(rsLine, oRecord, uRemaining, vObsTypes), eRNX_S_OK)
                << uLine;
            // Same scheme as for the observation types, with the type lists gathered so far as an
            // extra input.
            while (uRemaining > 0 && uLine + 1 < vLines.size()) {
                if (CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(vLines[uLine + 1], oRecord, uRemaining,
                                                                        vObsTypes) != eRNX_S_OK) {
                    // uLine still points to the last line that was taken, so the outer loop comes
                    // to the refused line next and reads it as a first line. This is how the R05
                    // line becomes the third count record.
                    ++uRefused;
                    break;
                }
                ++uLine;
            }
            vCounts.push_back(oRecord);
        }
    }

    EXPECT_EQ(oProgram.oDate.uHour, 10);   // "19-NOV-20 101530" in its compact layout
    EXPECT_EQ(oProgram.oDate.uMinute, 15);
    EXPECT_EQ(oProgram.oDate.dSeconds, 30.0);
    ASSERT_EQ(vObsTypes.size(), 2u);
    EXPECT_EQ(vObsTypes[0].vCodes.size(), 16u);
    EXPECT_EQ(vObsTypes[1].vCodes.size(), 4u);
    ASSERT_EQ(vCounts.size(), 3u);
    // Sixteen types give sixteen entries over two lines. The -1 in twelfth place is a blank field;
    // it has to be there so that the thirteenth count belongs to C1W.
    EXPECT_EQ(CountsOf(vCounts[0]), (std::vector<int32_t>{3456, 3456, 3450, 3450, 3401, 3401, 3390, 3390, 3300, 3301,
                                                          3301, -1, 3299, 3299, 3299, 3298}));
    EXPECT_EQ(vCounts[0].vCounts[12].oCode, MakeCode("C1W"));   // after the blank field, each count on its own code
    EXPECT_EQ(vCounts[1].uSatellite, 2);
    // The record of G02 has only its first line. With sixteen types that line cannot be the last,
    // so its nine fields are all entered, the blank ones as -1, and seven counts stay open.
    EXPECT_EQ(CountsOf(vCounts[1]), (std::vector<int32_t>{2000, -1, 1990, 1990, -1, -1, -1, -1, -1}));
    EXPECT_EQ(vCounts[2].uSystem, eRNX_SYS_GLONASS);
    EXPECT_EQ(CountsOf(vCounts[2]), (std::vector<int32_t>{800, 800, 799, 799}));
    EXPECT_EQ(uRefused, 1u);   // the R05 line after G02's open record
}

TEST(HeaderFixture, ListsWithContinuationsLf)
{
    ReadFixture(std::string(KVORINEX_TEST_DATA_DIR) + "/obs-header-lists.rnx");
}

// Same expectations as for the file with plain line feeds: a carriage return left at the end of a
// line would be the only difference.
TEST(HeaderFixture, ListsWithContinuationsCrLf)
{
    ReadFixture(std::string(KVORINEX_TEST_DATA_DIR) + "/obs-header-lists-crlf.rnx");
}

// ---- every parser takes every cut of a line: no read beyond it ----

std::string Text(const RNX_OBSCODE& ro)
{
    // Type, band and attribute as numbers, so that a blank or unreadable part is visible in the
    // text as well.
    return std::to_string(ro.uType) + "/" + std::to_string(ro.uBand) + "/" + std::to_string(ro.uAttribute);
}

std::string Text(const RNX_DATETIME& ro)
{
    // The int() casts print byte-sized fields as numbers; a stream writes a uint8_t as a
    // character.
    std::ostringstream o;
    o << ro.uTimeSystem << " " << ro.uYear << "-" << int(ro.uMonth) << "-" << int(ro.uDay) << " " << int(ro.uHour)
      << ":" << int(ro.uMinute) << ":" << ro.dSeconds;
    return o.str();
}

// What every parser makes of one line: its result code and every value it gave, one entry each.
std::vector<std::string> ParseEverything(const std::string& rsLine, const std::vector<RNX_SYSOBSTYPES>& rvLists)
{
    // Results are kept as text so that two runs can be compared with a single ==. That also makes
    // two NaN values equal, because both print alike, which a comparison of doubles would not do.
    std::vector<std::string> v;
    // Each entry reads name, blank, result code, colon, blank, values. The test below searches for
    // entries by the start of this form, so a change here has to be made there too.
    auto fnAdd = [&](const char* pName, int iCode, const std::string& rsValues) {
        v.push_back(std::string(pName) + " " + std::to_string(iCode) + ": " + rsValues);
    };
    std::ostringstream o;
    // Returns what has been streamed and empties the stream. It has to be called once after each
    // group of writes, or the values would turn up in the next entry.
    auto fnFlush = [&]() {
        const std::string s = o.str();
        o.str(std::string());
        return s;
    };
    for (uint32_t uFileType = 0; uFileType <= 5; ++uFileType) {
        fnAdd("GetLabel", int(CRnxKeywordInterpreter::GetLabel(rsLine, uFileType)), "");
        fnAdd("GetDataLineKind", int(CRnxKeywordInterpreter::GetDataLineKind(rsLine, uFileType)), "");
    }
    RNX_RINEXVERSIONTYPE oVersionType;
    // The version comes first because ParseFileType chooses its rules by it.
    oVersionType.fVersion = CRnxKeywordInterpreter::ParseFormatVersion(rsLine);
    CRnxKeywordInterpreter::ParseFileType(rsLine, oVersionType);
    // The call above is used without a result code, so a fixed 0 keeps the entry in the common
    // form; the outcome is in the values.
    const int iFileType = 0;
    o << oVersionType.fVersion << " " << oVersionType.uFileType << " " << oVersionType.uSatSystem;
    fnAdd("ParseFileType", iFileType, fnFlush());
    RNX_PGMRUNBYDATE oProgram;
    // Each parser runs in a statement of its own, before fnAdd. As arguments of one call, the
    // parse and the reading of its record would have no fixed order, and the text could be built
    // from the record before it is filled.
    const int iProgram = int(CRnxKeywordInterpreter::ParsePgmRunByDate(rsLine, oProgram));
    fnAdd("ParsePgmRunByDate", iProgram, oProgram.sProgram + "|" + oProgram.sRunBy + "|" + Text(oProgram.oDate));
    std::string sText;
    const int iField = int(CRnxKeywordInterpreter::GetField(rsLine, sText, 20, 40));
    fnAdd("GetField", iField, sText);
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    const int iLeap = int(CRnxKeywordInterpreter::ParseLeapSeconds(rsLine, oLeap));
    o << oLeap.iCurrent << " " << oLeap.iFuture << " " << oLeap.uWeek << " " << int(oLeap.uDay) << " "
      << oLeap.uTimeSystem << " " << oLeap.uLineTimeSystem;
    fnAdd("ParseLeapSeconds", iLeap, fnFlush());
    uint32_t uValue = 0;
    // Removes the text left by GetField, so that it cannot appear as a result of ParseMarkerType.
    // uValue is reset before the next parser for the same reason.
    sText.clear();
    const int iMarker = int(CRnxKeywordInterpreter::ParseMarkerType(rsLine, uValue, sText));
    fnAdd("ParseMarkerType", iMarker, std::to_string(uValue) + " " + sText);
    uValue = 0;
    const int iUnit = int(CRnxKeywordInterpreter::ParseSignalStrengthUnit(rsLine, uValue));
    fnAdd("ParseSignalStrengthUnit", iUnit, std::to_string(uValue));
    RNX_ANTENNADELTA oDelta;
    oDelta.uKind = eRNX_COORD_HEN;
    const int iXyz = int(CRnxKeywordInterpreter::ParseXyz(rsLine, oDelta));
    o << oDelta.dC1 << " " << oDelta.dC2 << " " << oDelta.dC3;
    fnAdd("ParseXyz", iXyz, fnFlush());
    RNX_ANTPHASECENTER oCenter;
    const int iCenter = int(CRnxKeywordInterpreter::ParseAntennaPhaseCenter(rsLine, oCenter));
    o << oCenter.uSystem << " " << Text(oCenter.oCode) << " " << oCenter.oOffset.dC1 << " " << oCenter.oOffset.dC2
      << " " << oCenter.oOffset.dC3;
    fnAdd("ParseAntennaPhaseCenter", iCenter, fnFlush());
    RNX_DATETIME oEpoch;
    const int iTime = int(CRnxKeywordInterpreter::ParseTimeOfObs(rsLine, oEpoch, eRNX_SYS_GPS));
    fnAdd("ParseTimeOfObs", iTime, Text(oEpoch));
    RNX_CORRAPPLIED oCorr;
    const int iCorr = int(CRnxKeywordInterpreter::ParseSysCorrApplied(rsLine, oCorr));
    fnAdd("ParseSysCorrApplied", iCorr, std::to_string(oCorr.uSystem) + "|" + oCorr.sProgram + "|" + oCorr.sSource);
    fnAdd("ParseObsCode", 0, Text(CRnxKeywordInterpreter::ParseObsCode(rsLine)));

    // Shared by the list parsers below. A first-line parser may leave it untouched on a line that
    // is too short, so the order of the calls is part of the result and must be the same in both
    // runs.
    uint8_t uRemaining = 0;
    RNX_SYSOBSTYPES oTypes;
    auto fnCodes = [&](const std::vector<RNX_OBSCODE>& rvCodes) {
        for (const RNX_OBSCODE& roCode : rvCodes)
            o << Text(roCode) << " ";
    };
    const int iTypes = int(CRnxKeywordInterpreter::ParseSysObsTypes(rsLine, oTypes, uRemaining));
    o << oTypes.uSystem << " " << int(uRemaining) << ": ";
    fnCodes(oTypes.vCodes);
    fnAdd("ParseSysObsTypes", iTypes, fnFlush());
    // The first line often leaves 0 or a small number. With 9 items expected the continuation
    // parser has room to go through the fields of the line. It works on the record just filled, so
    // both calls show in its entry.
    uRemaining = 9;
    const int iTypesMore = int(CRnxKeywordInterpreter::ParseSysObsTypesContinuation(rsLine, oTypes, uRemaining));
    o << int(uRemaining) << ": ";
    fnCodes(oTypes.vCodes);
    fnAdd("ParseSysObsTypesContinuation", iTypesMore, fnFlush());
    uint16_t uFactor = 0;
    RNX_SCALEFACTOR oScale;
    const int iScale = int(CRnxKeywordInterpreter::ParseSysScaleFactor(rsLine, uFactor, oScale, uRemaining, rvLists));
    o << uFactor << " " << oScale.uSystem << " " << int(uRemaining) << ": ";
    fnCodes(oScale.vCodes);
    fnAdd("ParseSysScaleFactor", iScale, fnFlush());
    uRemaining = 9;
    // Gets a fixed factor of 10 instead of uFactor, so the line is also checked against a factor
    // it may not agree with.
    const int iScaleMore =
        int(CRnxKeywordInterpreter::ParseSysScaleFactorContinuation(rsLine, 10, oScale, uRemaining, rvLists));
    o << int(uRemaining) << ": ";
    fnCodes(oScale.vCodes);
    fnAdd("ParseSysScaleFactorContinuation", iScaleMore, fnFlush());
    CRnxKeywordInterpreter oInterpreter;
    // The phase shift parser depends on the version, and 3.04 is set so that a current rule set is
    // used for every line.
    oInterpreter.uVersionCode = eRNX_VERSION_304;
    double dCorrection = 0.0;
    RNX_PHASESHIFT oShift;
    // Prints the state at the time of the call, as it captures by reference. It serves both the
    // first line and the continuation; fnSlots and fnCounts work the same way.
    auto fnShift = [&]() {
        o << dCorrection << " " << oShift.uSystem << " " << Text(oShift.oCode) << " " << int(uRemaining) << ":";
        for (uint8_t u : oShift.vSatellites)
            o << " " << int(u);
    };
    const int iShift = int(oInterpreter.ParseSysPhaseShift(rsLine, dCorrection, oShift, uRemaining));
    fnShift();
    fnAdd("ParseSysPhaseShift", iShift, fnFlush());
    uRemaining = 9;
    const int iShiftMore =
        int(CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(rsLine, dCorrection, oShift, uRemaining));
    fnShift();
    fnAdd("ParseSysPhaseShiftContinuation", iShiftMore, fnFlush());
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    auto fnSlots = [&]() {
        o << int(uRemaining) << ":";
        for (const RNX_GLOSLOTFRQ& ro : vSlots)
            o << " " << int(ro.uSlot) << "/" << int(ro.iFrequencyNumber);
    };
    const int iSlots = int(CRnxKeywordInterpreter::ParseGlonassSlotFrq(rsLine, vSlots, uRemaining));
    fnSlots();
    fnAdd("ParseGlonassSlotFrq", iSlots, fnFlush());
    // Raised to 9 again, as for the other continuation parsers, while vSlots goes on with the
    // entries of the first call.
    uRemaining = 9;
    const int iSlotsMore = int(CRnxKeywordInterpreter::ParseGlonassSlotFrqContinuation(rsLine, vSlots, uRemaining));
    fnSlots();
    fnAdd("ParseGlonassSlotFrqContinuation", iSlotsMore, fnFlush());
    RNX_GLOCODPHSBIS oBiases;
    const int iBiases = int(CRnxKeywordInterpreter::ParseGlonassCodPhsBis(rsLine, oBiases));
    o << oBiases.dC1C << " " << oBiases.dC1P << " " << oBiases.dC2C << " " << oBiases.dC2P;
    fnAdd("ParseGlonassCodPhsBis", iBiases, fnFlush());
    RNX_PRNOBSCOUNT oCounts;
    auto fnCounts = [&]() {
        o << oCounts.uSystem << " " << int(oCounts.uSatellite) << " " << int(uRemaining) << ":";
        for (const RNX_OBSCOUNT& ro : oCounts.vCounts)
            o << " " << Text(ro.oCode) << "=" << ro.iCount;
    };
    const int iCounts = int(CRnxKeywordInterpreter::ParsePrnNrOfObs(rsLine, oCounts, uRemaining, rvLists));
    fnCounts();
    fnAdd("ParsePrnNrOfObs", iCounts, fnFlush());
    EXPECT_LE(oCounts.vCounts.size(), 4u);   // never more counts than the system's types
    uRemaining = 9;
    // Set to GPS whatever the line gave, so that the continuation has a type list to work with
    // even when no satellite could be read.
    oCounts.uSystem = eRNX_SYS_GPS;
    const int iCountsMore =
        int(CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(rsLine, oCounts, uRemaining, rvLists));
    fnCounts();
    fnAdd("ParsePrnNrOfObsContinuation", iCountsMore, fnFlush());
    // Nine counts were allowed by uRemaining, so the limit of 4 has to come from the type list. It
    // is the length of the longest list the test passes in; a longer one there needs a new bound
    // here and above.
    EXPECT_LE(oCounts.vCounts.size(), 4u);
    return v;
}

// Proves indirectly that no parser reads past the end of its line: the same cut is given twice
// with different bytes behind it, and a difference in the results means that those bytes were
// read.
TEST(ShortLines, EveryParserReadsOnlyTheLineItIsGiven)
{
    const std::vector<RNX_SYSOBSTYPES> vLists = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "D1C", "S1C"}),
                                                 MakeTypes(eRNX_SYS_GLONASS, {"C1C", "L1C"})};
    // Each line with the parser that takes it whole.
    const std::vector<std::pair<const char*, std::string>> vLines = {
        {"ParseFileType", HeaderLine("     3.04           OBSERVATION DATA    M", "RINEX VERSION / TYPE")},
        {"ParsePgmRunByDate",
         HeaderLine("prog                agency              20201119 10:15:30UTC", "PGM / RUN BY / DATE")},
        {"ParseLeapSeconds", HeaderLine("    18    18  2185     7BDS", "LEAP SECONDS")},
        {"ParseSysObsTypes", HeaderLine("G   16 C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q C1W", pObsTypes)},
        {"ParseSysScaleFactor", HeaderLine("G 1000  2 L1C S1C", pScale)},
        {"ParseSysPhaseShift", HeaderLine("G L1C  0.50000  12 G01 G02 G03 G04 G05 G06 G07 G08 G09 G10", pShift)},
        {"ParseGlonassSlotFrq", HeaderLine(" 24 R01  1 R02 -4 R03  5 R04  6 R05  1 R06 -4 R07  5 R08  6", pSlots)},
        {"ParseGlonassCodPhsBis",
         HeaderLine(" C1C  -10.000 C1P  -10.123 C2C  -10.432 C2P  -10.634", "GLONASS COD/PHS/BIS")},
        {"ParsePrnNrOfObs", HeaderLine("   G01  3456  3456  3450  3450", pPrn)},
        {"ParseAntennaPhaseCenter", HeaderLine("G L1C   0.1234        0.0012        0.0567", "ANTENNA: PHASECENTER")},
        {"ParseTimeOfObs", HeaderLine("  2020    11    19    10    15   30.5000000     GPS", "TIME OF FIRST OBS")},
        {"ParseSysCorrApplied", HeaderLine("G CC2NONCC           ftp://igs.org/pub/dcb", "SYS / DCBS APPLIED")},
        {"GetDataLineKind", "G05 2020 11 19 00 00 00-1.234567890123E-09-1.234567890123E-09-1.234567890123E-09"},
    };
    for (const auto& roLine : vLines) {
        const std::string& rsFull = roLine.second;
        SCOPED_TRACE(rsFull);
        // The whole line is taken by its own parser.
        const std::vector<std::string> vFull = ParseEverything(rsFull, vLists);
        // The blank after the name keeps ParseSysObsTypes from matching the entry of
        // ParseSysObsTypesContinuation. The entry has to start with this text; the values after it
        // are free.
        const std::string sTaken = std::string(roLine.first) + " 0: ";
        EXPECT_NE(std::find_if(vFull.begin(), vFull.end(),
                               [&](const std::string& rs) { return rs.compare(0, sTaken.size(), sTaken) == 0; }),
                  vFull.end());
        // A cut of it gives the same results whatever follows it in memory: a cut that kept the rest
        // of the line in its buffer, and one with other bytes there.
        for (size_t uLength = 0; uLength < rsFull.size(); ++uLength) {
            // Shrinking a string normally keeps its buffer and only writes a terminator at the new
            // end, so the old text is still there behind it. A parser that goes by fixed columns
            // without asking for the length would find plausible fields in it.
            std::string sKeepsTheRest = rsFull;
            sKeepsTheRest.resize(uLength);
            // Same length and same visible characters, but # behind the cut. For a cut at 10 both
            // strings hold columns 1-10 and a terminator; from there on one buffer has the rest of
            // the line and the other has #.
            std::string sOtherBytes(rsFull.size(), '#');
            sOtherBytes.replace(0, uLength, rsFull, 0, uLength);
            sOtherBytes.resize(uLength);
            SCOPED_TRACE("cut to " + std::to_string(uLength));
            // Compares the entries of all parsers at once, for each length from 0 up to one less
            // than the full line. The traces above name the line and the cut when they differ.
            EXPECT_EQ(ParseEverything(sKeepsTheRest, vLists), ParseEverything(sOtherBytes, vLists));
        }
    }
}

} // namespace
