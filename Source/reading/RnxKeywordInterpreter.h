#ifndef KVORINEX_RNXKEYWORDINTERPRETER_H
#define KVORINEX_RNXKEYWORDINTERPRETER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxObsRecords.h"
#include "RnxInterfaces.h"   // IRnxReaderFreqManager of the epoch parsers
#include "RnxNavRecords.h"

// Line interpreter shared by the reader facade and every reader: classifies lines and parses one
// kind of line per member. Each block below is implemented in its own source file.
class CRnxKeywordInterpreter {
public:
    virtual ~CRnxKeywordInterpreter() = default;

    uint32_t uVersionCode = 0;   // eRNX_RINEXVERSION of the file being read

    // ---- line classification and RINEX VERSION / TYPE (RnxKeywordInterpreter.cpp) ----
    // Label of a line from its columns 61-80. File type: eRNX_FILETYPE; 0 (continuation parsers) applies
    // no file-type rule. For navigation files a numeric label area is settled by the satellite field.
    static eRNX_LABEL GetLabel(const std::string& rsLine, const uint32_t& ruFileType);
    // Label of a label area given as characters (RnxGetLabelFromText).
    static eRNX_LABEL GetLabelOfArea(const char* pArea, size_t uLength);
    // Data-line kind 0-3 by file type; 0 = not a data line of that file type.
    static uint32_t GetDataLineKind(const std::string& rsLine, const uint32_t& ruFileType);
    // Version number of a RINEX VERSION / TYPE line; NaN without a token, 0.0 for a non-number.
    static float ParseFormatVersion(const std::string& rsLine);
    // RINEX VERSION / TYPE of every reader: 106 for version 0.0, 5 without file type, or for a system
    // on a meteorological or auxiliary file or none on any other file type.
    static eRNX_ERROR ParseVersionTypeLine(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType);
    // eRNX_SATSYSTEM of the letter in column 41; 0 when there is none.
    static uint32_t GetSatelliteSystem(const std::string& rsLine);
    // File type and system from the line; reads the version number already in the record.
    static void ParseFileType(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType);
    static void ParseFileType2x(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType);
    // RnxIsSatelliteInRange, for the parsers that call it unqualified.
    static bool IsSatelliteInRange(uint32_t uSystem, int32_t iNumber);

    // ---- common header lines (RnxHeaderParsers.cpp) ----
    // Results: 0, or eRNX_W_HEADER_DATA_UNKNOWN (101) / eRNX_W_DATA_READ_ERROR (103) as noted.
    // PGM / RUN BY / DATE; 101 when no date could be read (date time system 0).
    static eRNX_ERROR ParsePgmRunByDate(const std::string& rsLine, RNX_PGMRUNBYDATE& roRecord);
    // Columns from riFirstColumn (0-based), at most riWidth of them, trailing blanks removed; always 0.
    // An empty line leaves the text unchanged.
    static eRNX_ERROR GetField(const std::string& rsLine, std::string& rsText, const int16_t& riFirstColumn,
                               const int16_t& riWidth);
    // LEAP SECONDS into a record preset by the caller (RnxLeapSecondsNotGiven); 103 for no field.
    // Sets uLineTimeSystem; uTimeSystem is the caller's.
    static eRNX_ERROR ParseLeapSeconds(const std::string& rsLine, RNX_LEAPSECONDS& roLeapSeconds);
    // MARKER TYPE: code (eRNX_MARKERTYPE, 0 when unknown) and the trimmed text; 101 for an empty field.
    static eRNX_ERROR ParseMarkerType(const std::string& rsLine, uint32_t& ruMarkerType, std::string& rsText);
    // Three 14-column reals (columns 1-42); the kind must be preset. eRNX_COORD_HEN stores the line's
    // H, E, N as north, east, height; other kinds in line order. A blank field keeps its component.
    static eRNX_ERROR ParseXyz(const std::string& rsLine, RNX_APPROXPOSITION& roXyz);
    static eRNX_ERROR ParseXyz(const std::string& rsLine, RNX_ANTENNADELTA& roXyz);
    static eRNX_ERROR ParseXyz(const std::string& rsLine, RNX_ANTENNAXYZ& roXyz);
    static eRNX_ERROR ParseXyz(const std::string& rsLine, RNX_SENSORPOS& roXyz);   // X, Y, Z; H untouched
    // ANTENNA: PHASECENTER; the kind of roRecord.oOffset must be preset.
    static eRNX_ERROR ParseAntennaPhaseCenter(const std::string& rsLine, RNX_ANTPHASECENTER& roRecord);
    // Observation code of two or three characters; the zero code otherwise.
    static RNX_OBSCODE ParseObsCode(const std::string& rsCode);
    static RNX_OBSCODE ParseObsCode(const char* pCode, size_t uLength);
    // SIGNAL STRENGTH UNIT (eRNX_SIGNALSTRENGTHUNIT); 101 when nothing matched.
    static eRNX_ERROR ParseSignalStrengthUnit(const std::string& rsLine, uint32_t& ruUnit);
    // TIME OF FIRST OBS / TIME OF LAST OBS into an all-zero preset epoch; without a time-system field the
    // file's system (eRNX_SATSYSTEM) decides, and a mixed file gives 101. The date is not validated.
    static eRNX_ERROR ParseTimeOfObs(const std::string& rsLine, RNX_DATETIME& roEpoch, const uint32_t& ruSatSystem);
    // SYS / DCBS APPLIED and SYS / PCVS APPLIED.
    static eRNX_ERROR ParseSysCorrApplied(const std::string& rsLine, RNX_CORRAPPLIED& roRecord);

protected:
    // The date layouts of PGM / RUN BY / DATE, each trying the next when it fails; time system 0 when
    // no layout reads the text.
    static RNX_DATETIME ParseDateYmdHmsZone(const std::string& rsDate);
    static RNX_DATETIME ParseDateDmonyHms(const std::string& rsDate);
    static RNX_DATETIME ParseDateIsoZone(const std::string& rsDate);
    static RNX_DATETIME ParseDateIso(const std::string& rsDate);
    static RNX_DATETIME ParseDateDmonyHmsCompact(const std::string& rsDate);
    static RNX_DATETIME ParseDateDmyHmsCompact(const std::string& rsDate);

public:

    // ---- observation header lists (RnxObsHeaderParsers.cpp) ----
    // First-line and continuation parsers share the record and the count of items still expected
    // (ruRemaining). A non-zero continuation result means "not a continuation of this record" (for
    // SYS / PHASE SHIFT any result but 107); the reader gives that line back to its source.
    // rvHeaderLists: the SYS / # / OBS TYPES records read so far from the same header.
    static eRNX_ERROR ParseSysObsTypes(const std::string& rsLine, RNX_SYSOBSTYPES& roRecord, uint8_t& ruRemaining);
    static eRNX_ERROR ParseSysObsTypesContinuation(const std::string& rsLine, RNX_SYSOBSTYPES& roRecord,
                                                   uint8_t& ruRemaining);
    static eRNX_ERROR ParseSysScaleFactor(const std::string& rsLine, uint16_t& ruFactor, RNX_SCALEFACTOR& roRecord,
                                          uint8_t& ruRemaining, const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists);
    // Whether a first SYS / SCALE FACTOR line announces codes (else the factor is for every type).
    static bool ListsScaleFactorCodes(const std::string& rsLine);
    static eRNX_ERROR ParseSysScaleFactorContinuation(const std::string& rsLine, const uint16_t& ruFactor,
                                                      RNX_SCALEFACTOR& roRecord, uint8_t& ruRemaining,
                                                      const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists);
    // Reads uVersionCode: from 3.02 on the code needs its attribute. Correction NaN when blank.
    eRNX_ERROR ParseSysPhaseShift(const std::string& rsLine, double& rdCorrection, RNX_PHASESHIFT& roRecord,
                                  uint8_t& ruRemaining) const;
    static eRNX_ERROR ParseSysPhaseShiftContinuation(const std::string& rsLine, const double& rdCorrection,
                                                     RNX_PHASESHIFT& roRecord, uint8_t& ruRemaining);
    static eRNX_ERROR ParseGlonassSlotFrq(const std::string& rsLine, std::vector<RNX_GLOSLOTFRQ>& rvEntries,
                                          uint8_t& ruRemaining);
    static eRNX_ERROR ParseGlonassSlotFrqContinuation(const std::string& rsLine,
                                                      std::vector<RNX_GLOSLOTFRQ>& rvEntries, uint8_t& ruRemaining);
    // Biases preset by the caller (NaN); a code the line does not give keeps its preset.
    static eRNX_ERROR ParseGlonassCodPhsBis(const std::string& rsLine, RNX_GLOCODPHSBIS& roBiases);
    // Counts are fixed I6 fields matched with the system's types by position; a blank field before a
    // given count is a count not given for its code (RNX_OBSCOUNT::iCount = -1).
    static eRNX_ERROR ParsePrnNrOfObs(const std::string& rsLine, RNX_PRNOBSCOUNT& roRecord, uint8_t& ruRemaining,
                                      const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists);
    static eRNX_ERROR ParsePrnNrOfObsContinuation(const std::string& rsLine, RNX_PRNOBSCOUNT& roRecord,
                                                  uint8_t& ruRemaining,
                                                  const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists);
    // Copy of the code list of the first header list of the record's system; empty when there is none.
    static std::vector<RNX_OBSCODE> GetObsTypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists,
                                                        const RNX_SCALEFACTOR& roRecord);
    static std::vector<RNX_OBSCODE> GetObsTypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists,
                                                        const RNX_PRNOBSCOUNT& roRecord);
    // The same without a copy: the codes of the first list of the system, or nullptr.
    static const std::vector<RNX_OBSCODE>* FindObsTypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists,
                                                                uint32_t uSystem);

    // ---- meteorological and auxiliary lines (RnxMetParsers.cpp) ----
    // The shared bodies take the file type (eRNX_FILETYPE_MET or eRNX_FILETYPE_AUX), which selects the
    // type table, the epoch layout and the value fields; the named pairs below call them.
    // # / TYPES OF OBSERV: ruRemaining = types still expected on continuation lines; 101 for a bad
    // count, a repeated code (nothing more is read, ruRemaining 0) or an unrecognised type (code 0 kept).
    static eRNX_ERROR ParseMetAuxTypesOfObserv(uint32_t uFileType, const std::string& rsLine,
                                               std::vector<uint32_t>& rvTypes, uint8_t& ruRemaining);
    static eRNX_ERROR ParseMetAuxTypesOfObservContinuation(uint32_t uFileType, const std::string& rsLine,
                                                           std::vector<uint32_t>& rvTypes, uint8_t& ruRemaining);
    // Accuracy kept (the caller's NaN) when blank; an unrecognised type gives code 0 and no error.
    static eRNX_ERROR ParseMetAuxSensorModTypeAcc(uint32_t uFileType, const std::string& rsLine, RNX_SENSOR& roSensor);
    // Kind 1; blank X, Y, Z keep the caller's values; a blank H gives 101.
    static eRNX_ERROR ParseMetAuxSensorPosXyzH(uint32_t uFileType, const std::string& rsLine,
                                               RNX_SENSORPOS& roPosition);
    // First line of a data record (two-digit years below 3.02): 103 for a line that is no valid epoch,
    // else the result of the value fields. riRemaining counts down the values provided.
    eRNX_ERROR ParseMetAuxDataRecord(uint32_t uFileType, const std::string& rsLine,
                                     const std::vector<uint32_t>& rvTypes, int64_t& riRemaining,
                                     RNX_METAUXDATA& roRecord) const;
    // Up to 8 values after those already in the record; blank fields are NaN. Auxiliary fields that the
    // text cannot fill, and codes of no auxiliary field, are NaN with 106.
    eRNX_ERROR ParseMetAuxDataValues(uint32_t uFileType, const char* pText, const std::vector<uint32_t>& rvTypes,
                                     int64_t& riRemaining, RNX_METAUXDATA& roRecord) const;

    static eRNX_ERROR ParseMetTypesOfObserv(const std::string& rsLine, std::vector<uint32_t>& rvTypes,
                                            uint8_t& ruRemaining)
    {
        return ParseMetAuxTypesOfObserv(eRNX_FILETYPE_MET, rsLine, rvTypes, ruRemaining);
    }
    static eRNX_ERROR ParseAuxTypesOfObserv(const std::string& rsLine, std::vector<uint32_t>& rvTypes,
                                            uint8_t& ruRemaining)
    {
        return ParseMetAuxTypesOfObserv(eRNX_FILETYPE_AUX, rsLine, rvTypes, ruRemaining);
    }
    static eRNX_ERROR ParseMetTypesOfObservContinuation(const std::string& rsLine, std::vector<uint32_t>& rvTypes,
                                                        uint8_t& ruRemaining)
    {
        return ParseMetAuxTypesOfObservContinuation(eRNX_FILETYPE_MET, rsLine, rvTypes, ruRemaining);
    }
    static eRNX_ERROR ParseAuxTypesOfObservContinuation(const std::string& rsLine, std::vector<uint32_t>& rvTypes,
                                                        uint8_t& ruRemaining)
    {
        return ParseMetAuxTypesOfObservContinuation(eRNX_FILETYPE_AUX, rsLine, rvTypes, ruRemaining);
    }
    static eRNX_ERROR ParseMetSensorModTypeAcc(const std::string& rsLine, RNX_SENSOR& roSensor)
    {
        return ParseMetAuxSensorModTypeAcc(eRNX_FILETYPE_MET, rsLine, roSensor);
    }
    static eRNX_ERROR ParseAuxSensorModTypeAcc(const std::string& rsLine, RNX_SENSOR& roSensor)
    {
        return ParseMetAuxSensorModTypeAcc(eRNX_FILETYPE_AUX, rsLine, roSensor);
    }
    static eRNX_ERROR ParseMetSensorPosXyzH(const std::string& rsLine, RNX_SENSORPOS& roPosition)
    {
        return ParseMetAuxSensorPosXyzH(eRNX_FILETYPE_MET, rsLine, roPosition);
    }
    static eRNX_ERROR ParseAuxSensorPosXyzH(const std::string& rsLine, RNX_SENSORPOS& roPosition)
    {
        return ParseMetAuxSensorPosXyzH(eRNX_FILETYPE_AUX, rsLine, roPosition);
    }
    eRNX_ERROR ParseMetDataRecord(const std::string& rsLine, const std::vector<uint32_t>& rvTypes,
                                  int64_t& riRemaining, RNX_METAUXDATA& roRecord) const
    {
        return ParseMetAuxDataRecord(eRNX_FILETYPE_MET, rsLine, rvTypes, riRemaining, roRecord);
    }
    eRNX_ERROR ParseAuxDataRecord(const std::string& rsLine, const std::vector<uint32_t>& rvTypes,
                                  int64_t& riRemaining, RNX_METAUXDATA& roRecord) const
    {
        return ParseMetAuxDataRecord(eRNX_FILETYPE_AUX, rsLine, rvTypes, riRemaining, roRecord);
    }
    eRNX_ERROR ParseMetDataValues(const char* pText, const std::vector<uint32_t>& rvTypes, int64_t& riRemaining,
                                  RNX_METAUXDATA& roRecord) const
    {
        return ParseMetAuxDataValues(eRNX_FILETYPE_MET, pText, rvTypes, riRemaining, roRecord);
    }
    eRNX_ERROR ParseAuxDataValues(const char* pText, const std::vector<uint32_t>& rvTypes, int64_t& riRemaining,
                                  RNX_METAUXDATA& roRecord) const
    {
        return ParseMetAuxDataValues(eRNX_FILETYPE_AUX, pText, rvTypes, riRemaining, roRecord);
    }

    // ---- observation epochs (RnxObsEpochParsers.cpp) ----
    // The scale factors and phase shifts of the data columns, taken from the reader's maps once per
    // header so that a value costs no map lookup. The reader clears it whenever a map or the
    // observation types change.
    struct ObsColumnPlan {
        bool bValid = false;
        std::vector<double> avScale[9];                     // by system: divisor per column, 1.0 = none
        std::vector<std::vector<double>> avShift[9];        // by system and satellite: cycles per column, NaN = none
        void Clear() { bValid = false; }
    };
    // Epoch line ("> yyyy mm dd hh mm ss.sssssss  f nnn      clock offset"): time (time system preset
    // by the caller), flag, satellite count; bit 1 with an offset, bit 2 when the header says applied.
    eRNX_ERROR ParseObsEpoch(const std::string& rsLine, RNX_OBSEPOCH& roEpoch, uint16_t& ruCount,
                             const uint8_t& ruClockOffsetApplied);
    // What the satellite lines of an epoch are read with: the header's columns and corrections, and
    // what the epoch and the options ask for.
    struct ObsLineContext {
        ObsLineContext(const std::vector<RNX_SYSOBSTYPES>& rvTypes, const std::map<RNX_OBSKEY, uint16_t>& rmScale,
                       const std::map<RNX_OBSKEY, double>& rmShift)
            : rvObsTypes(rvTypes), rmScaleFactors(rmScale), rmPhaseShifts(rmShift)
        {
        }
        const std::vector<RNX_SYSOBSTYPES>& rvObsTypes;
        const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors;   // (system, 0, code) -> divisor
        const std::map<RNX_OBSKEY, double>& rmPhaseShifts;      // (system, satellite, code) -> cycles
        bool bApplyClockOffset = false;                        // with pFreqManager only
        bool bApplyPhaseShifts = false;
        bool bKeepZeroValues = false;
        IRnxReaderFreqManager* pFreqManager = nullptr;         // in use, not owned
        std::vector<RNX_SATOBS>* pvSpare = nullptr;            // records to reuse (RecycleSatellites)
        ObsColumnPlan* pPlan = nullptr;                        // corrections by column, built when needed
    };
    // One satellite line of an epoch: appends one RNX_SATOBS with the kept and corrected values and
    // counts down.
    eRNX_ERROR ParseObsSatelliteLine(std::string_view rsLine, RNX_OBSEPOCH& roEpoch, uint16_t& ruCount,
                                     const ObsLineContext& roContext);
    // One line of a cycle-slip record: appends the non-zero phase values of one satellite.
    eRNX_ERROR ParseObsCycleSlipLine(std::string_view rsLine, RNX_OBSEVENT& roEvent, uint16_t& ruCount,
                                     const std::vector<RNX_SYSOBSTYPES>& rvObsTypes);
    // Empties the epoch's satellite list into rvSpare, keeping every value buffer for the next epoch.
    static void RecycleSatellites(RNX_OBSEPOCH& roEpoch, std::vector<RNX_SATOBS>& rvSpare);

    // ---- navigation lines (RnxNavParsers.cpp) ----
    // IONOSPHERIC CORR into a default RNX_IONOCORR; 0 or 101. Reads uVersionCode: from 3.03 on a BeiDou
    // line needs its time mark and transmitting satellite.
    eRNX_ERROR ParseIonosphericCorr(const std::string& rsLine, RNX_IONOCORR& roRecord) const;
    // TIME SYSTEM CORR into an all-zero RNX_TIMESYSCORR; 0 or 101 (a type outside the table included).
    static eRNX_ERROR ParseTimeSystemCorr(const std::string& rsLine, RNX_TIMESYSCORR& roRecord);
    // First line of a message: system, satellite, time of clock (time system preset by the caller) and
    // the three clock values appended to rvValues; 0 or 103.
    static eRNX_ERROR ParseNavRecordFirstLine(const std::string& rsLine, uint32_t& ruSystem, uint8_t& ruSatellite,
                                              RNX_DATETIME& roToc, std::vector<double>& rvValues);
    // One broadcast-orbit line: appends its four values (NaN where blank or where the line is refused)
    // and counts ruLinesLeft down; 0 or 103. A line that ends before column 5 ends the message.
    static eRNX_ERROR ParseNavOrbitLine(std::string_view rsLine, const uint32_t& ruSystem, uint16_t& ruLinesLeft,
                                        std::vector<double>& rvValues);
    // ---- SBAS broadcast lines (RnxSbasParsers.cpp) ----
    // REC INDEX/TYPE/VERS; 101 for a line without the three fields or an index outside 0-255.
    static eRNX_ERROR ParseRecIndexTypeVers(const std::string& rsLine, RNX_RECINDEXTYPEVERS& roEntry);
    // First line of a message record into a record preset by the caller (epoch time system GPS);
    // riByteCount becomes the announced length. 103 for a line that cannot be read, 107 for a
    // satellite outside the SBAS range (the record is complete otherwise).
    static eRNX_ERROR ParseSbasRecordFirstLine(const std::string& rsLine, int64_t& riByteCount,
                                               RNX_SBASRECORD& roRecord);
    // One message line: the type of a first message line, then one byte per column pair while
    // riByteCount is above 0 (counted down). 103 for a pair that is no hexadecimal byte (taken as
    // 0), 106 for a type that disagrees with the second byte.
    static eRNX_ERROR ParseSbasMessageLine(const std::string& rsLine, int64_t& riByteCount,
                                           RNX_SBASRECORD& roRecord);
    // A message line of a record: data-line kind 2 or 3, or a first message line whose bytes and
    // trailing blanks are absent.
    static bool IsSbasMessageLine(const std::string& rsLine);
    // A first message line (one with a message type).
    static bool IsSbasTypeLine(const std::string& rsLine);
};

#endif
