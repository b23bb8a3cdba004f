#ifndef KVORINEX_IRNXWRITERINPUTOBS_H
#define KVORINEX_IRNXWRITERINPUTOBS_H

#include <cstdint>
#include <string>
#include <vector>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxObsRecords.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// Writer input of RINEX 3 observation files, created by IRnxWriter::CreateInputObs and freed with
// Release. Header items may come in any order; nothing reaches the file before the first epoch.
// Setters after the header append their lines inside an in-body record (epoch flag 4).
class KVORINEX_API IRnxWriterInputObs {
public:
    // ---- common settings ----
    virtual void Release() = 0;                                                               // 0
    virtual void GetOptions(uint32_t& ruOptions) = 0;                                         // 1, eRNX_WRITEROPTION
    virtual void SetOptions(const uint32_t& ruOptions) = 0;                                   // 2
    virtual void SetOutputMode(const uint32_t& ruOutputMode) = 0;                             // 3, eRNX_OUTPUTMODE
    // Bit n = eRNX_LABEL n is not written; mandatory and recommended labels are refused and reported.
    virtual void SetSuppressedLabels(const uint64_t& ruLabelMask) = 0;                        // 4
    // Bit s (1 << s) excludes system s (1-8).
    virtual void ExcludeSystems(const uint32_t& ruSystemMask) = 0;                            // 5
    // A zero field of the key matches any value.
    virtual void AddExclusion(const RNX_OBSKEY& roKey) = 0;                                   // 6
    virtual void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) = 0;              // 7, eRNX_FILEPERIOD
    virtual void SetStationId(const std::string& rsStationId) = 0;                            // 8
    // Creates the directory when missing; failures are reported through OnError.
    virtual eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory) = 0;                // 9
    virtual void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                 const uint16_t& ruCounter) = 0;                              // 10
    virtual eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) = 0;                   // 11
    virtual eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) = 0;                     // 12
    virtual eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch,
                                     const RNX_DATETIME& roLastEpoch) = 0;                    // 13

    // ---- files ----
    // bUpdate: also rewrite INTERVAL and TIME OF LAST OBS in place when they changed.
    virtual eRNX_ERROR Flush(bool bUpdate) { (void)bUpdate; return RnxReturnNotImplemented(); }   // 14
    virtual eRNX_ERROR FlushAll() { return RnxReturnNotImplemented(); }                           // 15
    // Finishes the current file and opens the named one in the output directory; an empty name
    // only closes.
    virtual eRNX_ERROR OpenFile(const std::string& rsFileName)                                    // 16
    {
        (void)rsFileName;
        return RnxReturnNotImplemented();
    }

    // ---- header items ----
    virtual eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)             // 17
    {
        (void)roVersionType;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)                         // 18
    {
        (void)roProgram;
        return RnxReturnNotImplemented();
    }
    // Cut into COMMENT lines at line breaks (a carriage return or a line feed, a run of them being
    // one) and every 60 characters; other control characters are written as blanks.
    virtual eRNX_ERROR AddComment(const std::string& rsComment)                                   // 19
    {
        (void)rsComment;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetMarkerName(const std::string& rsMarkerName)                             // 20
    {
        (void)rsMarkerName;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetMarkerNumber(const std::string& rsMarkerNumber)                         // 21
    {
        (void)rsMarkerNumber;
        return RnxReturnNotImplemented();
    }
    // ruMarkerType: eRNX_MARKERTYPE; rsText replaces the type's own text when not empty (it must name
    // the type as a reader reads it back).
    virtual eRNX_ERROR SetMarkerType(const uint32_t& ruMarkerType, const std::string& rsText)     // 22
    {
        (void)ruMarkerType;
        (void)rsText;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetObserverAgency(const std::string& rsObserver, const std::string& rsAgency) // 23
    {
        (void)rsObserver;
        (void)rsAgency;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetReceiver(const std::string& rsNumber, const std::string& rsType,
                                   const std::string& rsVersion)                                  // 24
    {
        (void)rsNumber;
        (void)rsType;
        (void)rsVersion;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetAntenna(const std::string& rsNumber, const std::string& rsType)         // 25
    {
        (void)rsNumber;
        (void)rsType;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetApproxPosition(const RNX_APPROXPOSITION& roPosition)                    // 26
    {
        (void)roPosition;
        return RnxReturnNotImplemented();
    }
    // Kinds 1, 2 and 5 give ANTENNA: DELTA X/Y/Z, any other kind ANTENNA: DELTA H/E/N.
    virtual eRNX_ERROR SetAntennaDelta(const RNX_ANTENNADELTA& roDelta)                           // 27
    {
        (void)roDelta;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetAntennaPhaseCenter(const RNX_ANTPHASECENTER& roPhaseCenter)             // 28
    {
        (void)roPhaseCenter;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetAntennaBoresight(const RNX_ANTENNAXYZ& roBoresight)                     // 29
    {
        (void)roBoresight;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetAntennaZeroDirAzimuth(const double& rdAzimuth)                          // 30, degrees
    {
        (void)rdAzimuth;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetAntennaZeroDirXyz(const RNX_ANTENNAXYZ& roZeroDir)                      // 31
    {
        (void)roZeroDir;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetCenterOfMass(const RNX_ANTENNAXYZ& roCenterOfMass)                      // 32
    {
        (void)roCenterOfMass;
        return RnxReturnNotImplemented();
    }
    // Replaces the types of one system (an empty list removes the system).
    virtual eRNX_ERROR SetSysObsTypes(const RNX_SYSOBSTYPES& roObsTypes)                          // 33
    {
        (void)roObsTypes;
        return RnxReturnNotImplemented();
    }
    // ruUnit: eRNX_SIGNALSTRENGTHUNIT; unit 2 writes rsText.
    virtual eRNX_ERROR SetSignalStrengthUnit(const uint32_t& ruUnit, const std::string& rsText)   // 34
    {
        (void)ruUnit;
        (void)rsText;
        return RnxReturnNotImplemented();
    }
    // Seconds; epochs closer than the interval minus the tolerance to the last one are dropped.
    virtual eRNX_ERROR SetInterval(const double& rdInterval, const double& rdTolerance)          // 35
    {
        (void)rdInterval;
        (void)rdTolerance;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetRcvClockOffsApplied(const bool& rbApplied)                              // 36
    {
        (void)rbApplied;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetDcbsApplied(const RNX_CORRAPPLIED& roCorrection)                        // 37
    {
        (void)roCorrection;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetPcvsApplied(const RNX_CORRAPPLIED& roCorrection)                        // 38
    {
        (void)roCorrection;
        return RnxReturnNotImplemented();
    }
    // ruFactor: 1, 10, 100 or 1000.
    virtual eRNX_ERROR SetScaleFactor(const RNX_SCALEFACTOR& roScaleFactor, const uint16_t& ruFactor) // 39
    {
        (void)roScaleFactor;
        (void)ruFactor;
        return RnxReturnNotImplemented();
    }
    // rdCorrection in cycles, NaN = not given.
    virtual eRNX_ERROR SetPhaseShift(const RNX_PHASESHIFT& roPhaseShift, const double& rdCorrection) // 40
    {
        (void)roPhaseShift;
        (void)rdCorrection;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rvSlots)             // 41
    {
        (void)rvSlots;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetGlonassCodPhsBis(const RNX_GLOCODPHSBIS& roBiases)                      // 42
    {
        (void)roBiases;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)                       // 43
    {
        (void)roLeapSeconds;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR SetLeapSecondsValue(const int32_t& riLeapSeconds)                          // 44
    {
        (void)riLeapSeconds;
        return RnxReturnNotImplemented();
    }

    // ---- records ----
    // Writes one epoch; the record is changed (time carry and clock offset, excluded satellites and
    // observations removed, values corrected to what the header declares).
    virtual eRNX_ERROR WriteEpoch(RNX_OBSEPOCH& roEpoch)                                          // 45
    {
        (void)roEpoch;
        return RnxReturnNotImplemented();
    }
    // As WriteEpoch on a copy; the host's record stays as it is.
    virtual eRNX_ERROR WriteEpochCopy(const RNX_OBSEPOCH& roEpoch)                                // 46
    {
        (void)roEpoch;
        return RnxReturnNotImplemented();
    }
    // One event epoch line (flags 3 to 7); cycle-slip entries are not written.
    virtual eRNX_ERROR WriteEvent(const RNX_OBSEVENT& roEvent)                                    // 47
    {
        (void)roEvent;
        return RnxReturnNotImplemented();
    }
    virtual eRNX_ERROR Reserved48() { return RnxReturnNotImplemented(); }                          // 48
    // Takes over a whole station header; marker changes after the header go into an event record.
    // A marker type or position the writer would refuse refuses the whole station, nothing written.
    virtual eRNX_ERROR SetStationHeader(const RNX_OBSHEADER& roHeader)                            // 49
    {
        (void)roHeader;
        return RnxReturnNotImplemented();
    }

protected:
    // Not deleted through this interface: Release frees the writer.
    ~IRnxWriterInputObs() = default;
};

#endif
