/*
 * Checks the keyword tables and the lookups that turn text into table codes. Hand-written cases
 * pin single answers first. Then GeneratedTexts builds a large set of texts from the table entries
 * themselves, and the lookups must give the same code as slow reference matchers that read the
 * same arrays. The references copy and upper-case the text, while a separate test uses the
 * allocation counter to show that the lookups get by without allocating. The remaining tests pin
 * fixed table entries and compare the one-letter system lookup with the text lookup.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <new>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RnxTables.h"
#include "allocation_counter.h"

namespace {

// Ids without a label text give an empty string and not a null pointer: EXPECT_STREQ would fail on
// null. That holds for an id far outside the table, too.
TEST(LabelText, ByIdAndOutOfRange)
{
    EXPECT_STREQ(RnxGetLabelText(eLABEL_END_OF_HEADER), "END OF HEADER");
    EXPECT_STREQ(RnxGetLabelText(eLABEL_UNKNOWN), "");
    EXPECT_STREQ(RnxGetLabelText(eLABEL_REC_INDEX_TYPE_VERS), "REC INDEX/TYPE/VERS");
    EXPECT_STREQ(RnxGetLabelText(eLABEL_DATA_RECORD), "");
    EXPECT_STREQ(RnxGetLabelText(static_cast<eRNX_LABEL>(1000)), "");
    // Ids 1 to 40 carry a label text. ReferenceLabel searches the same range, so both bounds have
    // to move together when labels are added.
    for (uint32_t uId = 1; uId <= 40; ++uId) {
        const char* pText = RnxGetLabelText(static_cast<eRNX_LABEL>(uId));
        const size_t uLength = std::strlen(pText);
        EXPECT_GT(uLength, 0u) << uId;
        // The label area is 20 columns wide. A longer text would be cut by the resize below and
        // tested only in part.
        EXPECT_LE(uLength, 20u) << uId;
        EXPECT_NE(pText[0], ' ') << uId;
        EXPECT_NE(pText[uLength - 1], ' ') << uId;
        // Every label finds itself, in the label columns as a writer prints them.
        std::string sArea = pText;
        // Pads with blanks on the right: "END OF HEADER" has 13 characters and gets seven blanks.
        sArea.resize(20, ' ');
        // Since the smallest matching id wins, this also shows that no label contains the text of
        // a label with a smaller id. "SYS / PHASE SHIFTS" contains "SYS / PHASE SHIFT", so the
        // longer one must have the smaller id.
        EXPECT_EQ(RnxGetLabelFromText(sArea), static_cast<eRNX_LABEL>(uId)) << pText;
    }
}

// Two different answers mean that no label was found: eLABEL_DATA_RECORD for an area that is very
// short or looks like numbers, and eLABEL_UNKNOWN for other text. The numeric check comes first,
// the search for a label text after it.
TEST(LabelFromText, Table)
{
    const struct {
        const char* pArea;
        eRNX_LABEL eLabel;
    } aCases[] = {
        {"", eLABEL_DATA_RECORD},
        {"C", eLABEL_DATA_RECORD},
        {"  12.345 -0.5   7  ", eLABEL_DATA_RECORD},
        {"1234567X", eLABEL_DATA_RECORD},          // the last character is not looked at
        {"   -1.234567890D-02", eLABEL_UNKNOWN},    // the exponent letter stands inside
        {"comment", eLABEL_COMMENT},
        {"xxCOMMENTxx", eLABEL_COMMENT},           // the text may stand anywhere
        {"SYS / PHASE SHIFTS  ", eLABEL_SYS_PHASE_SHIFTS},
        {"SYS / PHASE SHIFT   ", eLABEL_SYS_PHASE_SHIFT},
        {"sys / phase shift", eLABEL_SYS_PHASE_SHIFT},
        {"MARKER NAME COMMENT", eLABEL_COMMENT},   // two texts: the smaller id
        {"WAVELENGTH FACT L1/2", eLABEL_UNKNOWN},  // a label of another version
        {"ION ALPHA", eLABEL_UNKNOWN},
        {"END OF HEADER", eLABEL_END_OF_HEADER},
        {"# OF SATELLITES", eLABEL_NR_OF_SATELLITES},
        {"\xC3\xA9\xC3\xA9", eLABEL_UNKNOWN},       // bytes outside ASCII are not numeric
        {"TIME OF FIRST OBS", eLABEL_TIME_OF_FIRST_OBS},
        {"TIME OF FIRST OB", eLABEL_UNKNOWN},
    };
    for (const auto& roCase : aCases) {
        EXPECT_EQ(RnxGetLabelFromText(roCase.pArea), roCase.eLabel) << '"' << roCase.pArea << '"';
    }
}

using Lookup = uint32_t (*)(const std::string&);

// The lookups follow two rules. In the prefix tables the text must be the beginning of an entry,
// so "NON" matches but "GEODETIC " with its extra blank does not. In the other tables an entry may
// stand anywhere in the text, so "15-nov-2020" gives 11. Case is ignored in both.
TEST(KeywordLookup, Table)
{
    const struct {
        Lookup pLookup;
        const char* pText;
        // Index of the matching entry in its table; 0 means no match.
        uint32_t uCode;
    } aCases[] = {
        {RnxGetSatSystemFromText, "g", eRNX_SYS_GPS},
        {RnxGetSatSystemFromText, "G ", 0},
        {RnxGetSatSystemFromText, "", 0},
        {RnxGetSatSystemFromText, "M", eRNX_SYS_MIXED},
        {RnxGetSatSystemFromText, " ", 0},             // entry 0 is never searched
        {RnxGetObsBandFromText, "1", eRNX_BAND_1},
        {RnxGetObsBandFromText, "0", eRNX_BAND_0},
        {RnxGetObsBandFromText, "9", 10},
        {RnxGetMarkerTypeFromText, "NON", eRNX_MARKER_NON_GEODETIC},
        {RnxGetMarkerTypeFromText, "G", eRNX_MARKER_GEODETIC},
        {RnxGetMarkerTypeFromText, "glacier", eRNX_MARKER_GLACIER},
        {RnxGetMarkerTypeFromText, "GEODETIC ", 0},
        {RnxGetMarkerTypeFromText, "HUMANS", 0},
        {RnxGetSignalStrengthUnitFromText, "dbhz", 1},
        {RnxGetSignalStrengthUnitFromText, "DB", 1},
        {RnxGetSignalStrengthUnitFromText, "DBHZ ", 0},
        {RnxGetMetObsTypeFromText, "ZTD", 2},          // TD is found before ZT
        {RnxGetMetObsTypeFromText, "  HI", 10},
        {RnxGetTimeSystemFromText, "BDS", 0},
        {RnxGetTimeSystemFromText, "UTC(USNO)", eRNX_TIME_UTC},
        {RnxGetTimeSystemFromText, "gps", eRNX_TIME_GPS},
        {RnxGetMonthFromText, "15-nov-2020", 11},
        {RnxGetMonthFromText, "JANDEC", 1},
        {RnxGetFileTypeFromText, "O", eRNX_FILETYPE_OBS},
        {RnxGetFileTypeFromText, "N: GNSS", eRNX_FILETYPE_NAV},
        {RnxGetFileTypeFromText, "OBSERVATION DATA X", 0},
        {RnxGetObsTypeFromText, "l", eRNX_OBSTYPE_L},
        {RnxGetObsAttributeFromText, "e", 16},
        {RnxGetObsAttributeFromText, "", 0},
        {RnxGetIonoCorrTypeFromText, "GPSB", 3},
        {RnxGetIonoCorrTypeFromText, "GAL ", 1},
        {RnxGetTimeSysCorrTypeFromText, "gagp", 12},
        {RnxGetSbasProviderFromText, "  waas", 2},
        {RnxGetAuxObsTypeFromText, "TT", 3},
        {RnxGetSbasBandFromText, "l5", 2},
        {RnxGetSbasBandFromText, "  ", 1},             // blank rule
        {RnxGetSbasBandFromText, "L2", 0},
        {RnxGetSbasBandFromText, "L2 ", 1},
        {RnxGetSbasBandFromText, "", 0},
        {RnxGetSbasSourceFromText, "000", 4},
        {RnxGetSbasSourceFromText, "   ", 1},
        {RnxGetSbasSourceFromText, "XYZ", 0},
        {RnxGetSbasSourceFromText, "cdg", 3},
    };
    for (const auto& roCase : aCases) {
        // The quotes make blanks at the end visible in a failure message; "G" and "G " have
        // different results.
        EXPECT_EQ(roCase.pLookup(roCase.pText), roCase.uCode) << '"' << roCase.pText << '"';
    }
}

// The lookups compare in place; they must agree with the plain form: an upper-cased copy, then a
// prefix or substring match.
std::string UpperCopy(const std::string& rsText)
{
    std::string sCopy = rsText;
    for (char& c : sCopy) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF, and a byte such as \xE9 is negative where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return sCopy;
}

// Returns the smallest index whose entry begins with the upper-cased text. "G" therefore gives the
// geodetic marker although the glacier entry begins with G as well. N comes from the array itself,
// so the loop follows the table when it grows.
template <size_t N>
uint32_t ReferencePrefix(const std::string& rsText, const char* const (&aTable)[N])
{
    // An empty text is the beginning of every entry, so without this return the loop would answer
    // 1.
    if (rsText.empty()) {
        return 0;
    }
    const std::string sUpper = UpperCopy(rsText);
    for (uint32_t u = 1; u < N; ++u) {
        const std::string sEntry = aTable[u];
        // A text longer than the entry cannot match. An empty entry, such as
        // RnxSignalStrengthUnitTexts[2], is therefore never the answer for a text that has
        // characters.
        if (sUpper.size() <= sEntry.size() && sEntry.compare(0, sUpper.size(), sUpper) == 0) {
            return u;
        }
    }
    return 0;
}

// The opposite direction of ReferencePrefix: here the entry has to stand inside the text. With
// bBlankRule set, a text in which no entry from 1 on was found gets a second chance against entry
// 0.
template <size_t N>
uint32_t ReferenceContains(const std::string& rsText, const char* const (&aTable)[N], bool bBlankRule = false)
{
    const std::string sUpper = UpperCopy(rsText);
    if (!rsText.empty()) {
        // The order of the table decides, not the position in the text. In "ZTD" the entry TD has
        // index 2 and wins, although ZT starts one character earlier.
        for (uint32_t u = 1; u < N; ++u) {
            if (sUpper.find(aTable[u]) != std::string::npos) {
                return u;
            }
        }
    }
    // Comes after the search so that a real entry wins over the blanks around it. "L2 " gives 1
    // and "L2" gives 0; the only difference is the blank at the end.
    if (bBlankRule) {
        return rsText.find(aTable[0]) != std::string::npos ? 1 : 0;
    }
    return 0;
}

uint32_t ReferenceLabel(const std::string& rsArea)
{
    // The last character is ignored below, so with fewer than two characters there is nothing to
    // judge, and even "C" counts as data.
    if (rsArea.size() < 2) {
        return eLABEL_DATA_RECORD;
    }
    bool bNumeric = true;
    for (size_t i = 0; i + 1 < rsArea.size(); ++i) {
        const char c = rsArea[i];
        // One other character settles it, because the flag can't become true again. In "
        // -1.234567890D-02" the D ends the numeric case, the label search then finds nothing, and
        // the answer is eLABEL_UNKNOWN.
        bNumeric = bNumeric && ((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.');
    }
    if (bNumeric) {
        return eLABEL_DATA_RECORD;
    }
    const std::string sUpper = UpperCopy(rsArea);
    // Ascending ids make the first hit the smallest one, as the lookup promises for an area that
    // holds two label texts.
    for (uint32_t u = 1; u <= 40; ++u) {
        if (sUpper.find(RnxLabelTexts[u]) != std::string::npos) {
            return u;
        }
    }
    return eLABEL_UNKNOWN;
}

// Texts made of pieces of table entries, their lower-case forms, blanks, digits and a byte outside ASCII.
std::vector<std::string> GeneratedTexts()
{
    // The hand-picked pieces aim at the edges of the rules: TD and ZT overlap when joined, D is an
    // exponent letter, and \xE9 has its high bit set.
    std::vector<std::string> vPieces = {" ", "  ", "9", ".", "-", "x", "\xE9", "D", "TD", "ZT", "l", "1", "0", "OBS"};
    const auto AddTable = [&vPieces](const char* const* pBegin, const char* const* pEnd) {
        for (const char* const* p = pBegin; p != pEnd; ++p) {
            const std::string sEntry = *p;
            vPieces.push_back(sEntry);
            std::string sLower = sEntry;
            for (char& c : sLower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            vPieces.push_back(sLower);
            // Near misses: "END OF HEADER" also adds "END OF HEADE" and "ND OF HEADER". Without
            // its last character an entry still matches as a prefix but no longer as a contained
            // text. One-character entries are left out, as cutting them would leave nothing.
            if (sEntry.size() > 1) {
                vPieces.push_back(sEntry.substr(0, sEntry.size() - 1));
                vPieces.push_back(sEntry.substr(1));
            }
        }
    };
    // The random picks below are indexes into vPieces, so adding a table or an entry changes the
    // generated texts from then on.
    AddTable(std::begin(RnxLabelTexts), std::end(RnxLabelTexts));
    AddTable(std::begin(RnxFileTypeTexts), std::end(RnxFileTypeTexts));
    AddTable(std::begin(RnxSystemLetters), std::end(RnxSystemLetters));
    AddTable(std::begin(RnxTimeSystemTexts), std::end(RnxTimeSystemTexts));
    AddTable(std::begin(RnxMonthTexts), std::end(RnxMonthTexts));
    AddTable(std::begin(RnxMarkerTypeTexts), std::end(RnxMarkerTypeTexts));
    AddTable(std::begin(RnxObsAttributeTexts), std::end(RnxObsAttributeTexts));
    AddTable(std::begin(RnxSignalStrengthUnitTexts), std::end(RnxSignalStrengthUnitTexts));
    AddTable(std::begin(RnxIonoCorrTypeTexts), std::end(RnxIonoCorrTypeTexts));
    AddTable(std::begin(RnxTimeSysCorrTypeTexts), std::end(RnxTimeSysCorrTypeTexts));
    AddTable(std::begin(RnxSbasProviderTexts), std::end(RnxSbasProviderTexts));
    AddTable(std::begin(RnxMetObsTypeTexts), std::end(RnxMetObsTypeTexts));
    AddTable(std::begin(RnxSbasBandTexts), std::end(RnxSbasBandTexts));
    AddTable(std::begin(RnxSbasSourceTexts), std::end(RnxSbasSourceTexts));

    std::vector<std::string> vTexts = vPieces;
    // The fixed seed gives the same texts in every run. The standard defines the output of
    // std::mt19937 exactly, and the plain modulo keeps the picks independent of the library's
    // distributions.
    std::mt19937 oRandom(20240611u);
    for (int i = 0; i < 20000; ++i) {
        std::string sText;
        // Zero to three pieces; zero gives the empty text, which the lookups must handle too.
        const size_t uParts = oRandom() % 4;
        for (size_t p = 0; p < uParts; ++p) {
            sText += vPieces[oRandom() % vPieces.size()];
        }
        vTexts.push_back(sText);
    }
    return vTexts;
}

// Uses ASSERT so that the first difference ends the test; a broken lookup could otherwise report
// thousands of texts. The reference named in each line also records which matching rule that table
// follows.
TEST(KeywordLookup, SameAsUpperCopyThenMatch)
{
    for (const std::string& rsText : GeneratedTexts()) {
        ASSERT_EQ(RnxGetLabelFromText(rsText), ReferenceLabel(rsText)) << '"' << rsText << '"';
        ASSERT_EQ(RnxGetFileTypeFromText(rsText), ReferencePrefix(rsText, RnxFileTypeTexts)) << rsText;
        ASSERT_EQ(RnxGetSatSystemFromText(rsText), ReferencePrefix(rsText, RnxSystemLetters)) << rsText;
        ASSERT_EQ(RnxGetMarkerTypeFromText(rsText), ReferencePrefix(rsText, RnxMarkerTypeTexts)) << rsText;
        ASSERT_EQ(RnxGetObsTypeFromText(rsText), ReferencePrefix(rsText, RnxObsTypeTexts)) << rsText;
        ASSERT_EQ(RnxGetObsBandFromText(rsText), ReferencePrefix(rsText, RnxObsBandTexts)) << rsText;
        ASSERT_EQ(RnxGetObsAttributeFromText(rsText), ReferencePrefix(rsText, RnxObsAttributeTexts)) << rsText;
        ASSERT_EQ(RnxGetSignalStrengthUnitFromText(rsText), ReferencePrefix(rsText, RnxSignalStrengthUnitTexts))
            << rsText;
        // From here on the tables match by containment instead of by prefix.
        ASSERT_EQ(RnxGetTimeSystemFromText(rsText), ReferenceContains(rsText, RnxTimeSystemTexts)) << rsText;
        ASSERT_EQ(RnxGetMonthFromText(rsText), ReferenceContains(rsText, RnxMonthTexts)) << rsText;
        ASSERT_EQ(RnxGetIonoCorrTypeFromText(rsText), ReferenceContains(rsText, RnxIonoCorrTypeTexts)) << rsText;
        ASSERT_EQ(RnxGetTimeSysCorrTypeFromText(rsText), ReferenceContains(rsText, RnxTimeSysCorrTypeTexts))
            << rsText;
        ASSERT_EQ(RnxGetSbasProviderFromText(rsText), ReferenceContains(rsText, RnxSbasProviderTexts)) << rsText;
        ASSERT_EQ(RnxGetMetObsTypeFromText(rsText), ReferenceContains(rsText, RnxMetObsTypeTexts)) << rsText;
        ASSERT_EQ(RnxGetAuxObsTypeFromText(rsText), ReferenceContains(rsText, RnxAuxObsTypeTexts)) << rsText;
        // The SBAS band and source tables are the two with the blank rule.
        ASSERT_EQ(RnxGetSbasBandFromText(rsText), ReferenceContains(rsText, RnxSbasBandTexts, true)) << rsText;
        ASSERT_EQ(RnxGetSbasSourceFromText(rsText), ReferenceContains(rsText, RnxSbasSourceTexts, true)) << rsText;
    }
}

TEST(KeywordLookup, AllocatesNothing)
{
    // The strings are built before the counter is read. The lookups take a std::string, so passing
    // literals inside the loop would create temporaries and could count their allocations. Several
    // texts are longer than the 15 characters that libstdc++ stores inside the string, so a hidden
    // copy would show up.
    const std::vector<std::string> vTexts = {"  12.345 -0.5   7  ", "SYS / PHASE SHIFT   ", "unknown label here",
                                             "G", "non_geodetic", "  ", "l5", "1985 NOV 12"};
    const size_t uBefore = g_uAllocations.load();
    // Adding up the results keeps the calls in use, and a sum above zero shows that at least one
    // of them matched.
    uint32_t uSum = 0;
    for (const std::string& rsText : vTexts) {
        uSum += RnxGetLabelFromText(rsText) + RnxGetSatSystemFromText(rsText) + RnxGetMarkerTypeFromText(rsText) +
                RnxGetMonthFromText(rsText) + RnxGetMetObsTypeFromText(rsText) + RnxGetSbasBandFromText(rsText) +
                RnxGetSbasSourceFromText(rsText) + RnxGetTimeSysCorrTypeFromText(rsText);
    }
    EXPECT_EQ(g_uAllocations.load(), uBefore);
    EXPECT_GT(uSum, 0u);
}

TEST(Tables, FixedEntries)
{
    EXPECT_STREQ(RnxTableEntry(RnxSystemLetters, eRNX_SYS_GLONASS), "R");
    EXPECT_STREQ(RnxTableEntry(RnxSystemNames, eRNX_SYS_IRNSS), "I: NAVIC");
    // Past the end of a table RnxTableEntry gives a null pointer, unlike RnxGetLabelText, which
    // gives an empty string.
    EXPECT_EQ(RnxTableEntry(RnxSystemLetters, 9), nullptr);
    // The index is not the flag itself: index 0 holds "4" and index 7 holds "6".
    EXPECT_STREQ(RnxEpochFlagTexts[0], "4");
    EXPECT_STREQ(RnxEpochFlagTexts[7], "6");
    EXPECT_STREQ(RnxSignalStrengthUnitTexts[2], "");
    // Entry 0 is two blanks, but the search starts at 1: "  HI" begins with these blanks and still
    // gives 10.
    EXPECT_STREQ(RnxMetObsTypeTexts[0], "  ");
    EXPECT_STREQ(RnxShortNameCodes[0], "");
    EXPECT_STREQ(RnxShortNameCodes[14], "A");
    EXPECT_STREQ(RnxLongNameCodes[0], "XX");
    EXPECT_STREQ(RnxLongNameCodes[11], "SB");
    EXPECT_STREQ(RnxBoolWords[4], "");
    EXPECT_STREQ(RnxBlanks3, "   ");
    EXPECT_STREQ(RnxBlanks4, "    ");
    EXPECT_STREQ(RnxBlanks6, "      ");
    // Code of a band digit: the digit plus one.
    for (uint32_t uDigit = 0; uDigit <= 9; ++uDigit) {
        // Index 0 is the answer for no match, so digit 0 has to sit at index 1 and digit 9 at
        // index 10.
        EXPECT_EQ(RnxObsBandTexts[uDigit + 1][0], static_cast<char>('0' + uDigit));
    }
}

// The data lines' letter lookup gives what the table lookup gives for a text of that one character.
TEST(SatSystemOfLetter, AgreesWithTheTableLookup)
{
    // Runs through every byte value except zero; from 128 on, c is negative where char is signed.
    for (int i = 1; i < 256; ++i) {
        const char c = static_cast<char>(i);
        EXPECT_EQ(RnxGetSatSystemOfLetter(c), RnxGetSatSystemFromText(std::string(1, c))) << i;
    }
    // Agreement alone would also hold if both lookups were wrong in the same way, so one
    // lower-case letter is pinned to its code.
    EXPECT_EQ(RnxGetSatSystemOfLetter('s'), eRNX_SYS_SBAS);
}

}  // namespace
