#ifndef KVORINEX_RNXKEYWORDWRITER_H
#define KVORINEX_RNXKEYWORDWRITER_H

#include <cmath>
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

// What an observation writer keeps from record to record so that a value costs no search: the
// column of each declared code, and by satellite and column the entry of its table {system,
// satellite, code} -> count and the phase shift. The columns are rebuilt (and the shifts dropped)
// whenever the types differ from those they were built for, and the entries with them, so that an
// entry set is that of its key. The writer clears the entries whenever one leaves the count table,
// and the shifts whenever its phase-shift table may change.
struct RNX_OBSRECORDINDEX {
    static constexpr size_t kCodeSlots = 8 * 16 * 32;   // type, band, attribute
    static constexpr uint16_t kNoColumn = 0xFFFF;

    std::vector<std::pair<const RNX_OBSKEY, uint32_t>*> vpEntries;   // [satellite * uColumns + column]
    size_t uColumns = 0;                                              // columns of all systems together
    std::vector<RNX_SYSOBSTYPES> vTypes;     // the types the columns are for
    std::vector<uint16_t> vColumnOf;         // [system * kCodeSlots + slot], column within the system
    bool abColumns[9] = {};                  // the system's columns are known (no code declared twice)
    std::vector<double> vShifts;             // [satellite * uColumns + column], NaN = none
    std::vector<uint8_t> vShiftKnown;        // 1 once the shift was looked up
    int8_t iShiftsApply = -1;                // whether a shift other than 0 is in the table; -1 = not known

    void ClearEntries()
    {
        vpEntries.clear();
        uColumns = 0;
    }
    // Whether the phase-shift table holds a shift that changes a value (not 0, not NaN).
    bool DoShiftsApply(const std::map<RNX_OBSKEY, double>& rmShifts)
    {
        if (iShiftsApply < 0) {
            iShiftsApply = 0;
            for (const auto& roShift : rmShifts)
                if (roShift.second != 0.0 && !std::isnan(roShift.second))
                    iShiftsApply = 1;
        }
        return iShiftsApply != 0;
    }
    void ClearShifts()
    {
        vShifts.clear();
        vShiftKnown.clear();
        iShiftsApply = -1;
    }
    // Slot of a code, or kCodeSlots for a code outside the table.
    static size_t CodeSlot(const RNX_OBSCODE& roCode)
    {
        if (roCode.uType >= 8 || roCode.uBand >= 16 || roCode.uAttribute >= 32)
            return kCodeSlots;
        return (size_t(roCode.uType) * 16 + roCode.uBand) * 32 + roCode.uAttribute;
    }
};

// What an observation writer hands to CRnxKeywordWriter::FormatObsEpochRecord besides the epoch.
// The tables belong to the writer and are set once; a null scale-factor or phase-shift table is
// empty. The record's place and the line count come back in the last three fields.
struct RNX_OBSRECORDCONTEXT {
    std::vector<char>* pArea = nullptr;                               // reused text area
    std::map<RNX_OBSKEY, uint32_t>* pObsCounts = nullptr;             // {system, satellite, code}
    RNX_OBSRECORDINDEX* pRecordIndex = nullptr;                         // null: each count is searched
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


    // ---- meteorological and auxiliary lines and records (RnxMetFormatters.cpp) ----
    // The file type (eRNX_FILETYPE_MET or eRNX_FILETYPE_AUX) selects the type table; codes outside it
    // print as blanks.
    // # / TYPES OF OBSERV: the count, then nine codes a line.
    static eRNX_ERROR FormatObsTypesLines(std::string& rsOut, uint32_t uFileType, const std::vector<uint32_t>& rvTypes);
    // SENSOR MOD/TYPE/ACC: the accuracy blank when NaN; eRNX_W_DATA_INVALID for a negative or
    // infinite accuracy, one too wide for F7.1, or a model or type of more than 20 characters.
    static eRNX_ERROR FormatSensorLine(std::string& rsOut, uint32_t uFileType, const RNX_SENSOR& roSensor);
    // SENSOR POS XYZ/H: NaN prints as "nan"; eRNX_W_DATA_INVALID for an infinity or a value too wide
    // for its field.
    static eRNX_ERROR FormatSensorPositionLine(std::string& rsOut, uint32_t uFileType, const RNX_SENSORPOS& roPosition);
    // Longest record: the two lines of ten meteorological values.
    static constexpr size_t MetAuxRecordSize = 153;
    // One data record (epoch seconds already rounded) into a buffer of MetAuxRecordSize characters;
    // ruLength and ruLines are set. Meteorological values go to the column of their type among the
    // declared types, auxiliary ones follow the declared types. Two-digit years below 3.02.
    // eRNX_W_DATA_INVALID, nothing formatted, for more declared types than the layout holds, a value
    // of a type not declared or a second one of a type, a finite value its field would not give back
    // (too wide, or all nines), a year the layout's reader does not take back, or epoch fields wider
    // than their columns.
    eRNX_ERROR FormatMetAuxRecord(char* pBuffer, size_t& ruLength, uint32_t& ruLines, uint32_t uFileType,
                                  const RNX_METAUXDATA& roRecord, const std::vector<uint32_t>& rvTypes) const;
    // Most types a record of the file type holds.
    static size_t MaxMetAuxTypes(uint32_t uFileType);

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


    // ---- SBAS broadcast lines and records (RnxSbasFormatters.cpp) ----
    // One REC INDEX/TYPE/VERS line per entry in list order; always 0.
    eRNX_ERROR FormatSbasRecIndexTypeVers(std::string& rsOut, const std::vector<RNX_RECINDEXTYPEVERS>& rvReceivers) const;
    // First line and message lines of one record, the seconds rounded to tenths with carry. The
    // length field gives the bytes written. eRNX_W_DATA_INVALID (text unchanged) for an epoch
    // without time system or not valid, a year outside the two-digit window, a band or source 0 or
    // outside its table, a satellite or byte count wider than its columns, a length that is not the
    // byte count, or a type above 63 or not the one the second byte carries.
    eRNX_ERROR FormatSbasDataRecord(std::string& rsOut, const RNX_SBASRECORD& roRecord) const;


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

// The text of a value too large for its field: a sign column (blank or '-'), then nines with the point
// at its column ("9999.9" for F7.1, "9999.999999" for F12.6); the cursor advances by the width.
void RnxFormatOverflow(char*& rpCursor, uint32_t uWidth, uint32_t uDecimals, bool bPositive);

#endif
