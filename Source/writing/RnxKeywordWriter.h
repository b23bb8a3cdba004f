#ifndef KVORINEX_RNXKEYWORDWRITER_H
#define KVORINEX_RNXKEYWORDWRITER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxObsRecords.h"
#include "RnxInterfaces.h"

// What an observation writer hands to CRnxKeywordWriter::FormatObsEpochRecord besides the epoch.
// The tables belong to the writer and are set once; a null scale-factor or phase-shift table is
// empty. The record's place and the line count come back in the last three fields.
struct RNX_OBSRECORDCONTEXT {
    std::vector<char>* pArea = nullptr;                               // reused text area
    std::map<RNX_OBSKEY, uint32_t>* pObsCounts = nullptr;             // {system, satellite, code}
    const std::vector<RNX_SYSOBSTYPES>* pObsTypes = nullptr;          // column order per system
    const std::map<RNX_OBSKEY, uint16_t>* pScaleFactors = nullptr;
    const std::map<RNX_OBSKEY, double>* pPhaseShifts = nullptr;       // cycles
    IRnxReaderFreqManager* pFreqManager = nullptr;                    // null = none
    uint8_t uRcvClockOffsAppl = 0;     // the written header says offsets are applied
    uint8_t uPhaseShiftsApplied = 0;   // the written header declares the phase shifts as applied
    bool bIndicatorsForAll = false;    // LLI and SSI for every observation, not only phases

    size_t uRecordBegin = 0;
    size_t uRecordEnd = 0;
    uint32_t uLineCount = 0;
};

// Formatting base of the writing side. Each block below is implemented in its own source file.
class CRnxKeywordWriter {
public:
    // ---- class, version selection and common header lines (RnxKeywordWriter.cpp) ----
    CRnxKeywordWriter() = default;
    explicit CRnxKeywordWriter(const uint32_t& ruVersionCode) : uVersionCode(ruVersionCode) {}

    // Version code from the version number by ranges (2.2 up to 3.0 only for auxiliary files:
    // otherwise eRNX_E_FORMAT_VERSION_NOT_SUPPORTED and nothing changes); also sets uVersionCode.
    eRNX_ERROR WriteRinexVersionType(std::string& rsOut, const RNX_RINEXVERSIONTYPE& roVersionType);
    eRNX_ERROR WritePgmRunByDate(std::string& rsOut, const RNX_PGMRUNBYDATE& roPgm) const;
    // Each comment as SplitComment cuts it, one COMMENT line per piece.
    eRNX_ERROR WriteComments(std::string& rsOut, const std::vector<std::string>& rvComments) const;
    eRNX_ERROR WriteLeapSeconds(std::string& rsOut, const RNX_LEAPSECONDS& roLeap, uint32_t uFileSystem) const;
    // In-body event line with a satellite count of zero (header records use flag 5).
    eRNX_ERROR FormatEventEpochLine(std::string& rsOut, const RNX_OBSEVENT& roEvent) const;

    // Version code a writer uses for a version number of a file type; false (nothing set) when
    // the number is not accepted for that type.
    static bool SelectVersionCode(float fVersion, uint32_t uFileType, uint32_t& ruVersionCode);
    // Ends a header line that starts at uLineStart of the text: pads its data to 60 columns (longer
    // data stay whole), appends the label text and CR LF.
    static void AppendLabel(std::string& rsLine, eRNX_LABEL eLabel, size_t uLineStart = 0);
    // Locale-free "%<w>u" (cPad ' ') and "%0<w>u" (cPad '0'): right-aligned, never cut.
    static void AppendUnsigned(std::string& rsOut, uint64_t uValue, uint32_t uWidth = 0, char cPad = ' ');
    // "%-<w>s" (bRightAlign false) or "%<w>s" of the text; with bCut also ".<w>" (cut to the width).
    // Control characters of the text are written as blanks: a host's text never breaks a line.
    static void AppendText(std::string& rsOut, const std::string& rsText, size_t uWidth, bool bRightAlign = false,
                           bool bCut = false);
    // "%-<w>.<p>s": at most uPrecision characters, left-aligned in uWidth columns, as AppendText.
    static void AppendLeft(std::string& rsOut, const std::string& rsText, size_t uWidth, size_t uPrecision);
    // Locale-free "%<w>d": right-aligned, never cut.
    static void AppendSigned(std::string& rsOut, int64_t iValue, size_t uWidth);
    // Locale-free "%<w>.<d>f", rounded as the C runtime rounds; right-aligned, never cut.
    static void AppendFixed(std::string& rsOut, double dValue, size_t uWidth, int iDecimals);
    // AppendFixed with fewer decimals where the value needs more than uWidth columns, so that the
    // field keeps its columns; false, with nothing appended, for NaN, an infinity or a value that
    // does not fit even without decimals.
    static bool AppendFixedFitted(std::string& rsOut, double dValue, size_t uWidth, int iDecimals);
    // The COMMENT texts of a host text: cut at CR and LF and into pieces of at most 60 characters,
    // trailing blanks of the text dropped, other control characters as blanks. An empty text gives
    // one empty piece, a text ending in a line break one more.
    static void SplitComment(const std::string& rsText, std::vector<std::string>& rvPieces);

    uint32_t uVersionCode = eRNX_VERSION_301;   // eRNX_RINEXVERSION of the file being written
    uint32_t uOptions = 0;                      // eRNX_WRITEROPTION bits


    // ---- observation header lines (RnxObsHeaderFormatters.cpp) ----
    // Each takes the out string first (replaced by the result). An entry whose system, observation code,
    // time system or label lies outside its table is refused with eRNX_W_HEADER_DATA_UNKNOWN, the out
    // string left unchanged; the list operations leave such entries out. A real that does not fit its
    // columns even with fewer decimals, or an infinity, gives eRNX_W_DATA_INVALID (NaN where the line
    // has no blank form).
    eRNX_ERROR WriteAntennaPhaseCenter(std::string& rsOut, const RNX_ANTPHASECENTER& roPhaseCenter) const;
    // One line per key, in key order; an empty map gives an empty string.
    eRNX_ERROR WriteAntennaPhaseCenters(std::string& rsOut,
                                        const std::map<RNX_OBSKEY, RNX_ANTENNAXYZ>& rmPhaseCenters) const;
    // Lines of one system; ruLineCount is set to their number.
    eRNX_ERROR WriteSysObsTypes(std::string& rsOut, uint8_t& ruLineCount, const RNX_SYSOBSTYPES& roObsTypes) const;
    // All systems in list order; eRNX_W_HEADER_DATA_MISSING for an empty list.
    eRNX_ERROR WriteAllSysObsTypes(std::string& rsOut, const std::vector<RNX_SYSOBSTYPES>& rvObsTypes) const;
    // The type list of one system as COMMENT lines (9 codes a line); ruLineCount is set.
    eRNX_ERROR WriteObsTypesComment(std::string& rsOut, uint8_t& ruLineCount, const RNX_SYSOBSTYPES& roObsTypes) const;
    eRNX_ERROR WriteTimeOfLastObs(std::string& rsOut, const RNX_DATETIME& roTime) const;
    // The 51-character body of TIME OF FIRST OBS / TIME OF LAST OBS (seconds rounded to 7 decimals with
    // carry); refused when a field would not fit its columns.
    eRNX_ERROR FormatObsTime(std::string& rsOut, const RNX_DATETIME& roTime) const;
    // eLabel: eLABEL_SYS_DCBS_APPLIED or eLABEL_SYS_PCVS_APPLIED. Entries left out for their system
    // make the result eRNX_W_HEADER_DATA_UNKNOWN, the other entries still being written.
    eRNX_ERROR WriteSysCorrApplied(std::string& rsOut, const std::vector<RNX_CORRAPPLIED>& rvCorrections,
                                   eRNX_LABEL eLabel) const;
    eRNX_ERROR WriteSysScaleFactor(std::string& rsOut, const RNX_SCALEFACTOR& roScaleFactor, uint16_t uFactor) const;
    // Lines written are added to ruLineCount; uSystemFilter 0 = all systems; 102 for an empty map.
    eRNX_ERROR WriteSysScaleFactors(std::string& rsOut, uint16_t& ruLineCount,
                                    const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors, uint32_t uSystemFilter) const;
    // dCorrection in cycles, NaN = not given.
    eRNX_ERROR WriteSysPhaseShift(std::string& rsOut, double dCorrection, const RNX_PHASESHIFT& roPhaseShift) const;
    eRNX_ERROR WriteSysPhaseShifts(std::string& rsOut, const std::map<RNX_OBSKEY, double>& rmPhaseShifts) const;
    // eRNX_W_HEADER_DATA_MISSING for an empty list.
    eRNX_ERROR WriteGlonassSlotFrq(std::string& rsOut, const std::vector<RNX_GLOSLOTFRQ>& rvSlots) const;
    eRNX_ERROR WriteGlonassCodPhsBis(std::string& rsOut, const RNX_GLOCODPHSBIS& roBiases) const;
    // Lines of one satellite; ruLineCount is set to their number.
    eRNX_ERROR WritePrnNrOfObs(std::string& rsOut, uint8_t& ruLineCount, const RNX_PRNOBSCOUNT& roObsCount) const;
    // PRN / # OF OBS of every satellite with a non-zero count, each system preceded by its types as
    // COMMENT lines; ruSatelliteCount and ruLineCount are set to what was written. A satellite with a
    // count wider than its six columns is left out and makes the result eRNX_W_DATA_INVALID.
    eRNX_ERROR WriteAllPrnNrOfObs(std::string& rsOut, uint8_t& ruSatelliteCount, uint16_t& ruLineCount,
                                  const std::map<RNX_OBSKEY, uint32_t>& rmObsCounts,
                                  const std::vector<RNX_SYSOBSTYPES>& rvObsTypes) const;


    // ---- observation epoch record (RnxObsEpochFormatter.cpp) ----
    // Formats one observation data record into the context's area, which is grown (never shrunk) to
    // what the epoch needs and blank-filled by the formatter itself, so one area can be reused for
    // every epoch. On return the record is area[uRecordBegin, uRecordEnd), followed by a NUL; write it
    // with one write. uLineCount grows by the lines of the record. The epoch's values are corrected in
    // place (clock offset, phase shifts, scale factors) and the observation counts count every value
    // written.
    // NaN values and values wider than F14.3 give blank cells and are not counted; indicators above 9
    // stay blank; a clock offset keeps columns 42-56 (fewer decimals when needed).
    // eRNX_W_DATA_INVALID, with nothing formatted, corrected or counted and the results unchanged, for an
    // epoch flag above 7, more than 999 satellites to write, or epoch fields wider than their columns.
    eRNX_ERROR FormatObsEpochRecord(RNX_OBSRECORDCONTEXT& roContext, RNX_OBSEPOCH& roEpoch) const;
    // ">" and the epoch fields (columns 1-29) at the cursor of a blank area; the cursor advances by 29.
    // No rounding carry is made here. Nothing is written outside the 29 columns; eRNX_W_DATA_INVALID
    // when a field does not fit its columns.
    eRNX_ERROR FormatEpochTime(char*& rpCursor, const RNX_DATETIME& roEpoch) const;

};

#endif
