// Header lines of RINEX 3 observation files that carry lists.

#include <charconv>
#include <cmath>
#include <cstring>

#include "RnxEpoch.h"
#include "RnxKeywordWriter.h"
#include "RnxObsCodes.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {
namespace obshdr {

// Gives nullptr for a system without a letter. The writers below test for that before they append
// anything, so an unknown system costs a record and never a malformed line.
const char* SystemLetter(uint32_t uSystem)
{
    return RnxTableEntry(RnxSystemLetters, uSystem);
}

// Must pass before AppendCode is called for the list, because AppendCode indexes its tables
// unchecked. An empty list passes, so a record without codes can still be written.
bool AreCodesKnown(const std::vector<RNX_OBSCODE>& rvCodes)
{
    for (const RNX_OBSCODE& roCode : rvCodes) {
        if (!RnxIsObsCodeKnown(roCode))
            return false;
    }
    return true;
}

// A code whose three parts are all zero stands for every code of its system. It has to be
// recognised before the code goes to AppendCode, since such an entry is written as a short form
// without any code.
bool IsAllCodes(const RNX_OBSCODE& roCode)
{
    return roCode.uType == 0 && roCode.uBand == 0 && roCode.uAttribute == 0;
}

// The three characters of a code known to its tables.
void AppendCode(std::string& rsOut, const RNX_OBSCODE& roCode)
{
    // No range check here: each caller has already run the code through RnxIsObsCodeKnown,
    // directly or through AreCodesKnown.
    rsOut.append(RnxObsTypeTexts[roCode.uType]);
    rsOut.append(RnxObsBandTexts[roCode.uBand]);
    rsOut.append(RnxObsAttributeTexts[roCode.uAttribute]);
}

// Cells of a list line after its head: every uPerLine cells, when more follow, the line is closed
// and the next one starts with uHeadWidth blanks. The last line is closed as well.
// Returns the number of lines.
template <typename CellWriter>
uint32_t AppendCells(std::string& rsOut, size_t uLineStart, size_t uHeadWidth, size_t uCells, size_t uPerLine,
                     eRNX_LABEL eLabel, CellWriter fnWriteCell)
{
    uint32_t uLines = 0;
    for (size_t uCell = 0; uCell < uCells; ++uCell) {
        fnWriteCell(uCell);
        // The second condition keeps a full last line from being followed by an empty one. With 13
        // cells a line, 13 cells give one line, closed after the loop; with 14, the line is closed
        // after the 13th cell and the last cell goes on a second line.
        if ((uCell + 1) % uPerLine == 0 && uCell + 1 < uCells) {
            CRnxKeywordWriter::AppendLabel(rsOut, eLabel, uLineStart);
            ++uLines;
            // The label is placed relative to the start of its own line, so the start has to move
            // on before the blanks of the next head are added.
            uLineStart = rsOut.size();
            rsOut.append(uHeadWidth, ' ');
        }
    }
    // Also reached with no cells at all: the head alone is then closed with its label and counts
    // as one line.
    CRnxKeywordWriter::AppendLabel(rsOut, eLabel, uLineStart);
    return uLines + 1;
}

// Type list of one system with uPerLine codes a line, each code after uCodeIndent blanks.
eRNX_ERROR AppendTypeList(std::string& rsOut, uint32_t& ruLines, const RNX_SYSOBSTYPES& roTypes,
                          size_t uCodeIndent, size_t uPerLine, eRNX_LABEL eLabel)
{
    // All checks come before the first append, so on an error both the text and the line count are
    // left as they were.
    const char* pLetter = SystemLetter(roTypes.uSystem);
    if (pLetter == nullptr || !AreCodesKnown(roTypes.vCodes))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const size_t uLineStart = rsOut.size();
    rsOut.append(pLetter);
    rsOut.append(2, ' ');
    // One letter, two blanks and a three-column count make the six columns that AppendCells
    // repeats as blanks on continuation lines. Changing this head means changing the 6 passed
    // below.
    CRnxKeywordWriter::AppendUnsigned(rsOut, roTypes.vCodes.size(), 3);
    // Indent and codes per line are chosen together to stay within the 60 columns before the
    // label: 6 + 13 * (1 + 3) = 58 for the type records, 6 + 9 * (3 + 3) = 60 for the comment
    // form.
    ruLines = AppendCells(rsOut, uLineStart, 6, roTypes.vCodes.size(), uPerLine, eLabel, [&](size_t uCell) {
        rsOut.append(uCodeIndent, ' ');
        AppendCode(rsOut, roTypes.vCodes[uCell]);
    });
    return eRNX_S_OK;
}


} // namespace obshdr
using namespace obshdr;
} // namespace

// Builds the line in a local string and swaps it in at the end, so a refused system, code or
// offset leaves the caller's text unchanged. The other writers here treat their output the same
// way.
eRNX_ERROR CRnxKeywordWriter::WriteAntennaPhaseCenter(std::string& rsOut,
                                                      const RNX_ANTPHASECENTER& roPhaseCenter) const
{
    const char* pLetter = obshdr::SystemLetter(roPhaseCenter.uSystem);
    if (pLetter == nullptr || !RnxIsObsCodeKnown(roPhaseCenter.oCode))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    std::string sLine;
    sLine.append(pLetter);
    sLine.push_back(' ');
    obshdr::AppendCode(sLine, roPhaseCenter.oCode);
    if (!CRnxKeywordWriter::AppendFixedFitted(sLine, roPhaseCenter.oOffset.dC1, 9, 4) ||
        !CRnxKeywordWriter::AppendFixedFitted(sLine, roPhaseCenter.oOffset.dC2, 14, 4) ||
        !CRnxKeywordWriter::AppendFixedFitted(sLine, roPhaseCenter.oOffset.dC3, 14, 4))
        return eRNX_W_DATA_INVALID;
    // The label is appended directly, without padding, so the widths have to add up to 60: 1 + 1 +
    // 3 for letter, blank and code, 9 + 14 + 14 for the offsets and 18 blanks.
    sLine.append(18, ' ');
    sLine.append(RnxGetLabelText(eLABEL_ANTENNA_PHASECENTER));
    sLine.append("\r\n");
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

// Writes one line per map entry in map order. An entry that cannot be written is skipped and does
// not change the result, so success does not mean that each entry has a line.
eRNX_ERROR CRnxKeywordWriter::WriteAntennaPhaseCenters(
    std::string& rsOut, const std::map<RNX_OBSKEY, RNX_ANTENNAXYZ>& rmPhaseCenters) const
{
    std::string sText;
    std::string sLine;
    for (const auto& roEntry : rmPhaseCenters) {
        RNX_ANTPHASECENTER oPhaseCenter;
        oPhaseCenter.uSystem = static_cast<uint32_t>(roEntry.first.iSystem);
        oPhaseCenter.oCode = roEntry.first.oCode;
        oPhaseCenter.oOffset = roEntry.second;
        if (WriteAntennaPhaseCenter(sLine, oPhaseCenter) == eRNX_S_OK)
            sText += sLine;
    }
    rsOut.swap(sText);
    return eRNX_S_OK;
}

// Text and line count are handed over only when the whole list could be formatted; on an error
// both keep their old values.
eRNX_ERROR CRnxKeywordWriter::WriteSysObsTypes(std::string& rsOut, uint8_t& ruLineCount,
                                               const RNX_SYSOBSTYPES& roObsTypes) const
{
    std::string sText;
    uint32_t uLines = 0;
    const eRNX_ERROR eResult = obshdr::AppendTypeList(sText, uLines, roObsTypes, 1, 13, eLABEL_SYS_NR_OBS_TYPES);
    if (eResult != eRNX_S_OK)
        return eResult;
    rsOut.swap(sText);
    ruLineCount = static_cast<uint8_t>(uLines);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteAllSysObsTypes(std::string& rsOut,
                                                  const std::vector<RNX_SYSOBSTYPES>& rvObsTypes) const
{
    if (rvObsTypes.empty())
        return eRNX_W_HEADER_DATA_MISSING;
    std::string sText;
    std::string sLines;
    eRNX_ERROR eResult = eRNX_S_OK;
    for (const RNX_SYSOBSTYPES& roTypes : rvObsTypes) {
        uint8_t uLines = 0;
        eResult = WriteSysObsTypes(sLines, uLines, roTypes);
        // A system that fails adds nothing, and the loop goes on with the next one. The text
        // collected so far replaces the caller's at the end, whatever the result is.
        if (eResult == eRNX_S_OK)
            sText += sLines;
    }
    rsOut.swap(sText);
    return eResult;
}

eRNX_ERROR CRnxKeywordWriter::WriteObsTypesComment(std::string& rsOut, uint8_t& ruLineCount,
                                                   const RNX_SYSOBSTYPES& roObsTypes) const
{
    std::string sText;
    uint32_t uLines = 0;
    // Three blanks before a three-character code make cells of six columns, nine to a line after a
    // head of six. WritePrnNrOfObs uses the same grid, so each code stands above the counts that
    // belong to it.
    const eRNX_ERROR eResult = obshdr::AppendTypeList(sText, uLines, roObsTypes, 3, 9, eLABEL_COMMENT);
    if (eResult != eRNX_S_OK)
        return eResult;
    rsOut.swap(sText);
    ruLineCount = static_cast<uint8_t>(uLines);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatObsTime(std::string& rsOut, const RNX_DATETIME& roTime) const
{
    const char* pSystem = RnxTableEntry(RnxTimeSystemTexts, roTime.uTimeSystem);
    if (pSystem == nullptr)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    RNX_DATETIME oTime = roTime;
    // As the epoch lines show the times.
    RnxRoundSeconds(oTime, 1e7);
    // Fields that would not fit their columns would shift the whole body.
    if (oTime.uMonth > 99 || oTime.uDay > 99 || oTime.uHour > 99 || oTime.uMinute > 99 ||
        !(oTime.dSeconds >= 0.0 && oTime.dSeconds < 100.0))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    std::string sBody;
    CRnxKeywordWriter::AppendUnsigned(sBody, oTime.uYear, 6);
    sBody.append(4, ' ');
    CRnxKeywordWriter::AppendUnsigned(sBody, oTime.uMonth, 2, '0');
    sBody.append(4, ' ');
    CRnxKeywordWriter::AppendUnsigned(sBody, oTime.uDay, 2, '0');
    sBody.append(4, ' ');
    CRnxKeywordWriter::AppendUnsigned(sBody, oTime.uHour, 2, '0');
    sBody.append(4, ' ');
    CRnxKeywordWriter::AppendUnsigned(sBody, oTime.uMinute, 2, '0');
    CRnxKeywordWriter::AppendFixed(sBody, oTime.dSeconds, 13, 7);
    CRnxKeywordWriter::AppendText(sBody, pSystem, 8, true);
    rsOut.swap(sBody);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteTimeOfLastObs(std::string& rsOut, const RNX_DATETIME& roTime) const
{
    std::string sLine;
    const eRNX_ERROR eResult = FormatObsTime(sLine, roTime);
    if (eResult != eRNX_S_OK)
        return eResult;
    CRnxKeywordWriter::AppendLabel(sLine, eLABEL_TIME_OF_LAST_OBS);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteSysCorrApplied(std::string& rsOut,
                                                  const std::vector<RNX_CORRAPPLIED>& rvCorrections,
                                                  eRNX_LABEL eLabel) const
{
    // Both records share one layout and differ only in their label, so the caller chooses between
    // them; other labels are refused before anything is written.
    if (eLabel != eLABEL_SYS_DCBS_APPLIED && eLabel != eLABEL_SYS_PCVS_APPLIED)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    eRNX_ERROR eResult = eRNX_S_OK;
    std::string sText;
    for (const RNX_CORRAPPLIED& roCorrection : rvCorrections) {
        const char* pLetter = obshdr::SystemLetter(roCorrection.uSystem);
        if (pLetter == nullptr) {
            // The entry is left out but the rest are still written, and the text is swapped in
            // even so. A caller that sees this result therefore still gets the lines of the known
            // systems.
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
            continue;
        }
        sText.append(pLetter);
        sText.push_back(' ');
        CRnxKeywordWriter::AppendText(sText, roCorrection.sProgram, 17, false, true);
        sText.push_back(' ');
        // 1 + 1 + 17 + 1 + 40 fills exactly 60 columns, which is why the label can follow without
        // padding.
        CRnxKeywordWriter::AppendText(sText, roCorrection.sSource, 40, false, true);
        sText.append(RnxGetLabelText(eLabel));
        sText.append("\r\n");
    }
    rsOut.swap(sText);
    return eResult;
}

eRNX_ERROR CRnxKeywordWriter::WriteSysScaleFactor(std::string& rsOut, const RNX_SCALEFACTOR& roScaleFactor,
                                                  uint16_t uFactor) const
{
    const char* pLetter = obshdr::SystemLetter(roScaleFactor.uSystem);
    if (pLetter == nullptr || !obshdr::AreCodesKnown(roScaleFactor.vCodes))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const std::vector<RNX_OBSCODE>& rvCodes = roScaleFactor.vCodes;
    std::string sText;
    sText.append(pLetter);
    sText.push_back(' ');
    CRnxKeywordWriter::AppendUnsigned(sText, uFactor, 4);
    // No codes means that the factor holds for all types of the system, shown by a blank count.
    // Both branches add four columns, so the head is 1 + 1 + 4 + 4 = 10 wide, as AppendCells is
    // told below.
    if (rvCodes.empty()) {
        sText.append(4, ' ');
    } else {
        sText.append(2, ' ');
        CRnxKeywordWriter::AppendUnsigned(sText, rvCodes.size(), 2);
    }
    // Twelve codes of four columns after the head end at column 58. The line start is 0 because
    // the text holds nothing but this record.
    obshdr::AppendCells(sText, 0, 10, rvCodes.size(), 12, eLABEL_SYS_SCALE_FACTOR, [&](size_t uCell) {
        sText.push_back(' ');
        obshdr::AppendCode(sText, rvCodes[uCell]);
    });
    rsOut.swap(sText);
    return eRNX_S_OK;
}

// Joins neighbouring map entries of the same system and factor into one record. A filter of 0
// takes all systems; a filter that matches nothing gives an empty text and still succeeds.
eRNX_ERROR CRnxKeywordWriter::WriteSysScaleFactors(std::string& rsOut, uint16_t& ruLineCount,
                                                   const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors,
                                                   uint32_t uSystemFilter) const
{
    if (rmScaleFactors.empty())
        return eRNX_W_HEADER_DATA_MISSING;
    std::string sText;
    std::string sGroupText;
    uint32_t uLines = 0;
    RNX_SCALEFACTOR oGroup;
    uint16_t uGroupFactor = 0;
    bool bGroupOpen = false;
    bool bAllTypes = false;
    // Writes the group collected so far and must run before its fields are overwritten. It does
    // nothing before the first entry, and a group that cannot be written adds neither text nor
    // lines.
    auto fnCloseGroup = [&]() {
        if (bGroupOpen && WriteSysScaleFactor(sGroupText, oGroup, uGroupFactor) == eRNX_S_OK) {
            sText += sGroupText;
            uLines += RnxCountLineFeeds(sGroupText);
        }
    };
    for (const auto& roEntry : rmScaleFactors) {
        const uint32_t uSystem = static_cast<uint32_t>(roEntry.first.iSystem);
        if (uSystemFilter != 0 && uSystem != uSystemFilter)
            continue;
        // Only neighbours are compared: factors 10, 10, 100, 10 in map order give three records,
        // the last one again with 10.
        if (!bGroupOpen || uSystem != oGroup.uSystem || roEntry.second != uGroupFactor) {
            fnCloseGroup();
            oGroup.uSystem = uSystem;
            oGroup.vCodes.clear();
            uGroupFactor = roEntry.second;
            bGroupOpen = true;
            bAllTypes = false;
        }
        // An all-codes entry at the start of a group keeps the code list empty, which is how
        // WriteSysScaleFactor expresses all types. Later codes with the same factor are already
        // covered and are not listed.
        if (obshdr::IsAllCodes(roEntry.first.oCode))
            bAllTypes = true;
        else if (!bAllTypes)
            oGroup.vCodes.push_back(roEntry.first.oCode);
    }
    // The loop closes a group only when the next one begins, so the last one is closed here.
    fnCloseGroup();
    rsOut.swap(sText);
    // Adds to the caller's count instead of setting it, so the caller must have given it a value
    // beforehand.
    ruLineCount = static_cast<uint16_t>(ruLineCount + uLines);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteSysPhaseShift(std::string& rsOut, double dCorrection,
                                                 const RNX_PHASESHIFT& roPhaseShift) const
{
    const char* pLetter = obshdr::SystemLetter(roPhaseShift.uSystem);
    const bool bAllCodes = obshdr::IsAllCodes(roPhaseShift.oCode);
    if (pLetter == nullptr || (!bAllCodes && !RnxIsObsCodeKnown(roPhaseShift.oCode)))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const eRNX_LABEL eLabel = uVersionCode < eRNX_VERSION_302 ? eLABEL_SYS_PHASE_SHIFTS : eLABEL_SYS_PHASE_SHIFT;
    std::string sText;
    sText.append(pLetter);
    if (bAllCodes) {
        CRnxKeywordWriter::AppendLabel(sText, eLabel);
        rsOut.swap(sText);
        return eRNX_S_OK;
    }
    const std::vector<uint8_t>& rvSatellites = roPhaseShift.vSatellites;
    sText.push_back(' ');
    obshdr::AppendCode(sText, roPhaseShift.oCode);
    sText.push_back(' ');
    // The reader takes the correction with its point in column 9 only: fewer decimals would not
    // read back.
    if (std::isnan(dCorrection)) {
        sText.append(8, ' ');
    } else {
        const size_t uStart = sText.size();
        if (!std::isfinite(dCorrection))
            return eRNX_W_DATA_INVALID;
        CRnxKeywordWriter::AppendFixed(sText, dCorrection, 8, 5);
        if (sText.size() - uStart != 8)
            return eRNX_W_DATA_INVALID;
    }
    if (rvSatellites.empty()) {
        sText.append(4, ' ');
    } else {
        sText.append(2, ' ');
        CRnxKeywordWriter::AppendUnsigned(sText, rvSatellites.size(), 2);
    }
    obshdr::AppendCells(sText, 0, 18, rvSatellites.size(), 10, eLabel, [&](size_t uCell) {
        sText.push_back(' ');
        sText.append(pLetter);
        CRnxKeywordWriter::AppendUnsigned(sText, rvSatellites[uCell] % 100u, 2, '0');
    });
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteSysPhaseShifts(std::string& rsOut,
                                                  const std::map<RNX_OBSKEY, double>& rmPhaseShifts) const
{
    std::string sText;
    std::string sGroupText;
    RNX_PHASESHIFT oGroup;
    double dGroupCorrection = 0.0;
    bool bGroupOpen = false;
    bool bAllSatellites = false;
    // NaN does not compare equal to itself. Without the second test, neighbouring entries with
    // unknown corrections would each open a group of their own.
    auto fnSameCorrection = [](double dA, double dB) {
        return dA == dB || (std::isnan(dA) && std::isnan(dB));
    };
    auto fnCloseGroup = [&]() {
        if (bGroupOpen && WriteSysPhaseShift(sGroupText, dGroupCorrection, oGroup) == eRNX_S_OK)
            sText += sGroupText;
    };
    for (const auto& roEntry : rmPhaseShifts) {
        const uint32_t uSystem = static_cast<uint32_t>(roEntry.first.iSystem);
        // A record holds one system, one code and one correction, so a change in any of them
        // closes the group. Only the satellites of neighbouring entries are gathered.
        if (!bGroupOpen || uSystem != oGroup.uSystem || roEntry.first.oCode != oGroup.oCode ||
            !fnSameCorrection(roEntry.second, dGroupCorrection)) {
            fnCloseGroup();
            oGroup.uSystem = uSystem;
            oGroup.oCode = roEntry.first.oCode;
            oGroup.vSatellites.clear();
            dGroupCorrection = roEntry.second;
            bGroupOpen = true;
            bAllSatellites = false;
        }
        // Satellite 0 marks an entry for all satellites. When it opens the group the list stays
        // empty, which WriteSysPhaseShift writes as a blank count, and satellites that follow with
        // the same correction are not listed.
        if (roEntry.first.uSatellite == 0)
            bAllSatellites = true;
        else if (!bAllSatellites)
            oGroup.vSatellites.push_back(roEntry.first.uSatellite);
    }
    fnCloseGroup();
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteGlonassSlotFrq(std::string& rsOut,
                                                  const std::vector<RNX_GLOSLOTFRQ>& rvSlots) const
{
    // An empty table is a line with the count 0, as a reader reads it back.
    std::string sText;
    CRnxKeywordWriter::AppendUnsigned(sText, rvSlots.size(), 3);
    // A cell is seven columns wide, such as " R10 -7" for slot 10 with frequency number -7. Eight
    // of them after the three-column count end at column 59.
    obshdr::AppendCells(sText, 0, 3, rvSlots.size(), 8, eLABEL_GLONASS_SLOT_FRQ_NR, [&](size_t uCell) {
        sText.append(" R");
        CRnxKeywordWriter::AppendUnsigned(sText, rvSlots[uCell].uSlot, 2, '0');
        CRnxKeywordWriter::AppendSigned(sText, rvSlots[uCell].iFrequencyNumber, 3);
    });
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteGlonassCodPhsBis(std::string& rsOut, const RNX_GLOCODPHSBIS& roBiases) const
{
    const double adBiases[4] = {roBiases.dC1C, roBiases.dC1P, roBiases.dC2C, roBiases.dC2P};
    const char* const apNames[4] = {" C1C ", " C1P ", " C2C ", " C2P "};
    std::string sText;
    for (size_t uBias = 0; uBias < 4; ++uBias) {
        // A bias that is not given is left out together with its name, and the following ones move
        // up. With none given, the line consists of its label alone.
        if (std::isnan(adBiases[uBias]))
            continue;
        sText.append(apNames[uBias]);
        if (!CRnxKeywordWriter::AppendFixedFitted(sText, adBiases[uBias], 8, 3))
            return eRNX_W_DATA_INVALID;
    }
    CRnxKeywordWriter::AppendLabel(sText, eLABEL_GLONASS_COD_PHS_BIS);
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WritePrnNrOfObs(std::string& rsOut, uint8_t& ruLineCount,
                                              const RNX_PRNOBSCOUNT& roObsCount) const
{
    const char* pLetter = obshdr::SystemLetter(roObsCount.uSystem);
    if (pLetter == nullptr)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const std::vector<RNX_OBSCOUNT>& rvCounts = roObsCount.vCounts;
    // A count of seven digits would push the label out of its columns.
    for (const RNX_OBSCOUNT& roCount : rvCounts) {
        // The limits are what six columns can hold: 999999, or -99999 with its sign. Checking the
        // whole list first means no partly built record has to be dropped.
        if (roCount.iCount > 999999 || roCount.iCount < -99999)
            return eRNX_W_DATA_INVALID;
    }
    std::string sText;
    // Three blanks, the letter and two digits make the head of six columns; nine counts of six
    // columns then end exactly at column 60.
    sText.append(3, ' ');
    sText.append(pLetter);
    CRnxKeywordWriter::AppendUnsigned(sText, roObsCount.uSatellite % 100u, 2, '0');
    const uint32_t uLines = obshdr::AppendCells(sText, 0, 6, rvCounts.size(), 9, eLABEL_PRN_NR_OF_OBS,
                                        [&](size_t uCell) { CRnxKeywordWriter::AppendSigned(sText, rvCounts[uCell].iCount, 6); });
    rsOut.swap(sText);
    ruLineCount = static_cast<uint8_t>(uLines);
    return eRNX_S_OK;
}

// Goes through the systems in declared order and through each system's satellite range, writing
// one record per satellite that was observed. The counts it looks up are those gathered while the
// epochs were formatted, so it gives final numbers only after the last epoch.
eRNX_ERROR CRnxKeywordWriter::WriteAllPrnNrOfObs(std::string& rsOut, uint8_t& ruSatelliteCount,
                                                 uint16_t& ruLineCount,
                                                 const std::map<RNX_OBSKEY, uint32_t>& rmObsCounts,
                                                 const std::vector<RNX_SYSOBSTYPES>& rvObsTypes) const
{
    std::string sText;
    std::string sLines;
    uint32_t uSatellites = 0;
    uint32_t uLines = 0;
    eRNX_ERROR eResult = eRNX_S_OK;
    RNX_PRNOBSCOUNT oEntry;
    for (const RNX_SYSOBSTYPES& roTypes : rvObsTypes) {
        if (obshdr::SystemLetter(roTypes.uSystem) == nullptr)
            continue;
        const RnxSatelliteRange oRange = RnxGetSatelliteRange(roTypes.uSystem);
        const uint32_t uFirst = static_cast<uint32_t>(oRange.iFirst);
        const uint32_t uLast = static_cast<uint32_t>(oRange.iLast);
        bool bCommentWritten = false;
        oEntry.uSystem = roTypes.uSystem;
        // Sized once per system and refilled completely for each satellite, so no count of the
        // previous satellite can remain.
        oEntry.vCounts.resize(roTypes.vCodes.size());
        for (uint32_t uSatellite = uFirst; uSatellite <= uLast; ++uSatellite) {
            RNX_OBSKEY oKey;
            oKey.iSystem = static_cast<int32_t>(roTypes.uSystem);
            oKey.uSatellite = static_cast<uint8_t>(uSatellite);
            bool bAnyCount = false;
            for (size_t uCode = 0; uCode < roTypes.vCodes.size(); ++uCode) {
                oKey.oCode = roTypes.vCodes[uCode];
                // Counts exist only for codes that were actually written, so a missing key means
                // zero.
                const auto itCount = rmObsCounts.find(oKey);
                const uint32_t uCount = itCount == rmObsCounts.end() ? 0 : itCount->second;
                oEntry.vCounts[uCode].oCode = oKey.oCode;
                oEntry.vCounts[uCode].iCount = static_cast<int32_t>(uCount);
                bAnyCount = bAnyCount || uCount != 0;
            }
            if (!bAnyCount)
                continue;
            // The list of types is written just before the first observed satellite, so a system
            // without observations leaves no trace in the header.
            if (!bCommentWritten) {
                uint8_t uCommentLines = 0;
                // Without its list of types the columns of counts would have no meaning, so the
                // whole system is left out when the list cannot be written.
                if (WriteObsTypesComment(sLines, uCommentLines, roTypes) != eRNX_S_OK)
                    break;
                sText += sLines;
                uLines += uCommentLines;
                bCommentWritten = true;
            }
            oEntry.uSatellite = static_cast<uint8_t>(uSatellite);
            uint8_t uEntryLines = 0;
            const eRNX_ERROR eEntry = WritePrnNrOfObs(sLines, uEntryLines, oEntry);
            if (eEntry == eRNX_S_OK) {
                sText += sLines;
                uLines += uEntryLines;
                ++uSatellites;
            } else {
                // A satellite whose count does not fit is left out and the others are still
                // written; the caller gets the text together with this result.
                eResult = eEntry;
            }
        }
    }
    rsOut.swap(sText);
    ruSatelliteCount = static_cast<uint8_t>(uSatellites);
    // Includes the comment lines as well as the count records. Unlike in WriteSysScaleFactors, the
    // value is set and not added to.
    ruLineCount = static_cast<uint16_t>(uLines);
    return eResult;
}
