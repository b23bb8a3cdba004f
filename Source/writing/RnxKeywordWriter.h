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
#include "RnxNavRecords.h"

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

    uint32_t uVersionCode = eRNX_VERSION_301;   // eRNX_RINEXVERSION of the file being written
    uint32_t uOptions = 0;                      // eRNX_WRITEROPTION bits


    // ---- observation header lines (RnxObsHeaderFormatters.cpp) ----
    // Each takes the out string first (replaced by the result). An entry whose system, observation code,
    // time system or label lies outside its table is refused with eRNX_W_HEADER_DATA_UNKNOWN, the out
    // string left unchanged; the list operations leave such entries out.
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
    // COMMENT lines; ruSatelliteCount and ruLineCount are set to what was written.
    eRNX_ERROR WriteAllPrnNrOfObs(std::string& rsOut, uint8_t& ruSatelliteCount, uint16_t& ruLineCount,
                                  const std::map<RNX_OBSKEY, uint32_t>& rmObsCounts,
                                  const std::vector<RNX_SYSOBSTYPES>& rvObsTypes) const;


    // ---- observation epoch record (RnxObsEpochFormatter.cpp) ----
    // Formats one observation data record into rvArea, which is grown (never shrunk) to what the epoch
    // needs and blank-filled by the formatter itself, so one area can be reused for every epoch.
    // On return the record is rvArea[ruRecordBegin, ruRecordEnd), followed by a NUL; write it with one write.
    // ruLineCount grows by the lines of the record. The epoch's values are corrected in place (clock
    // offset, phase shifts, scale factors) and rmObsCounts counts every value written.
    // NaN values and values wider than F14.3 give blank cells and are not counted; indicators above 9
    // stay blank; a clock offset keeps columns 42-56 (fewer decimals when needed).
    // eRNX_W_DATA_INVALID, with nothing formatted, corrected or counted and the outputs unchanged, for an
    // epoch flag above 7, more than 999 satellites to write, or epoch fields wider than their columns.
    eRNX_ERROR FormatObsEpochRecord(std::vector<char>& rvArea, size_t& ruRecordBegin, size_t& ruRecordEnd,
                                    uint32_t& ruLineCount, std::map<RNX_OBSKEY, uint32_t>& rmObsCounts,
                                    RNX_OBSEPOCH& roEpoch, const std::vector<RNX_SYSOBSTYPES>& rvObsTypes,
                                    const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors,
                                    const std::map<RNX_OBSKEY, double>& rmPhaseShifts,
                                    uint8_t uRcvClockOffsAppl, uint8_t uPhaseShiftsApplied,
                                    IRnxReaderFreqManager* pFreqManager, bool bIndicatorsForAll) const;
    // ">" and the epoch fields (columns 1-29) at the cursor of a blank area; the cursor advances by 29.
    // No rounding carry is made here. Nothing is written outside the 29 columns; eRNX_W_DATA_INVALID
    // when a field does not fit its columns.
    eRNX_ERROR FormatEpochTime(char*& rpCursor, const RNX_DATETIME& roEpoch) const;

    // ---- navigation header lines and data records (RnxNavHeaderFormatters.cpp, RnxNavRecordFormatters.cpp) ----
    // IONOSPHERIC CORR lines of a list, sorted by type and transmitting satellite; up to version
    // code 9 one line per type. An empty list gives an empty text. Always eRNX_S_OK.
    eRNX_ERROR WriteIonosphericCorrs(std::string& rsOut, const std::vector<RNX_IONOCORR>& rvCorrections) const;
    eRNX_ERROR WriteIonosphericCorr(std::string& rsOut, const RNX_IONOCORR& roCorrection) const;
    // TIME SYSTEM CORR lines in list order; an empty list gives an empty text. Always eRNX_S_OK.
    eRNX_ERROR WriteTimeSystemCorrs(std::string& rsOut, const std::vector<RNX_TIMESYSCORR>& rvCorrections) const;
    eRNX_ERROR WriteTimeSystemCorr(std::string& rsOut, const RNX_TIMESYSCORR& roCorrection) const;
    // One navigation data record each. eRNX_W_DATA_INVALID, the out string unchanged, for a time of
    // clock without time system or invalid after the seconds carry, or a system outside the letters.
    eRNX_ERROR FormatGpsNavRecord(std::string& rsOut, const RNX_GPSEPHEMERIS& roRecord) const;
    eRNX_ERROR FormatGlonassNavRecord(std::string& rsOut, const RNX_GLOEPHEMERIS& roRecord) const;
    eRNX_ERROR FormatGalileoNavRecord(std::string& rsOut, const RNX_GALEPHEMERIS& roRecord) const;
    eRNX_ERROR FormatBeidouNavRecord(std::string& rsOut, const RNX_BDSEPHEMERIS& roRecord) const;
    // The L2 P data flag is written from version code 10 on.
    eRNX_ERROR FormatQzssNavRecord(std::string& rsOut, const RNX_GPSEPHEMERIS& roRecord) const;
    eRNX_ERROR FormatIrnssNavRecord(std::string& rsOut, const RNX_IRNEPHEMERIS& roRecord) const;
    // SV / EPOCH / SV CLK line: seconds rounded to whole seconds with minute carry.
    eRNX_ERROR FormatSvEpochSvClk(std::string& rsOut, const uint32_t uSystem, const uint8_t uSatellite,
                                  const RNX_DATETIME& roToc, const double dValue1, const double dValue2,
                                  const double dValue3) const;
};

// Keeps the first record of each IONOSPHERIC CORR type; the others keep their order.
void RnxRemoveDuplicateIonoCorrTypes(std::vector<RNX_IONOCORR>& rvCorrections);

#endif
