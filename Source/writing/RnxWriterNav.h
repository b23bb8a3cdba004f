#ifndef KVORINEX_RNXWRITERNAV_H
#define KVORINEX_RNXWRITERNAV_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "CErrorHandler.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxNavRecords.h"
#include "RnxRecords.h"
#include "RnxTables.h"
#include "RnxWriterBase.h"

// Writes RINEX 3 navigation files of one satellite system, or mixed files, one at a time: the
// header on the first message, a new file per period, appending to a file it created before when a
// period names it again, and in-place rewrites of changed header lines. Its file goes through a
// stream buffer of its own; a failed write is known when that buffer is written. Owned by
// CRnxWriterInputNav.
class CRnxWriterNav : public CErrorHandler, public CRnxWriterBase {
public:
    CRnxWriterNav(uint32_t uVersionCode, uint32_t uFileSystem);
    // A writer of system uSystem cloned from the template: its settings and header items, no file.
    CRnxWriterNav(const CRnxWriterNav& roTemplate, uint32_t uSystem, uint32_t uVersionCode);
    ~CRnxWriterNav() override;

    CRnxWriterNav(const CRnxWriterNav&) = delete;
    CRnxWriterNav& operator=(const CRnxWriterNav&) = delete;

    // Minimum version code of a system's messages; 0 for a system without messages here.
    static uint32_t MinimumVersionCode(uint32_t uSystem);
    // A record's system joins the file's: the first system named, mixed once a second one comes.
    static void MergeSystem(uint32_t& ruFileSystem, uint32_t uSystem);

    void SetListener(IRnxErrorListener* pErrorListener);
    void SetSuppressedLabels(const uint64_t& ruLabelMask);
    eRNX_ERROR Flush();

    // ---- files ----
    // Closes the current file and opens the named one in the output directory (an empty name only
    // closes); eRNX_E_FILE_WRITE_ERROR, reported, when it cannot be opened.
    eRNX_ERROR OpenFile(const std::string& rsName);
    // The named file at a path of another writer's directory: one that writer wrote before.
    eRNX_ERROR OpenFile(const std::string& rsName, const std::string& rsPath);
    // A path this writer created before is opened for appending, with its header counted as written.
    eRNX_ERROR OpenPath(const std::string& rsPath);
    void DetermineFileName(const std::string& rsName);
    eRNX_ERROR CloseFile();
    eRNX_ERROR WriteFileHeader(const RNX_DATETIME& roEpoch);
    bool HasOpenFile() const;
    // The current file's stream met a failed write: what was given since may be lost.
    bool HasFailedFile() const;
    // Hands the open file over to another writer (the first one cloned from the template).
    void MoveFileTo(CRnxWriterNav& roOther);

    // ---- header items ----
    // A version in which a correction already taken would have no line is refused (10).
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType);
    eRNX_ERROR CheckCorrectionsIn(float fVersion) const;
    // The version/type this writer's line would name for the host's record (and its file system),
    // or the code with which SetRinexVersionType refuses it.
    eRNX_ERROR OwnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType, RNX_RINEXVERSIONTYPE& roOwn,
                              uint32_t& ruSystem) const;
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram);
    eRNX_ERROR AddComment(const std::string& rsComment);
    eRNX_ERROR SetIonosphericCorr(const RNX_IONOCORR& roCorrection);
    // 0 when the correction has its line in this file and in the next one; rsLine gets this file's.
    eRNX_ERROR CheckIonosphericCorr(const RNX_IONOCORR& roCorrection, std::string& rsLine) const;
    eRNX_ERROR SetTimeSystemCorr(const RNX_TIMESYSCORR& roCorrection);
    eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds);
    bool UpdateLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds);

    // ---- messages; uSystem is the message's system, 8 for the mixed writer ----
    eRNX_ERROR WriteGpsEphemeris(const RNX_GPSEPHEMERIS& roRecord, uint32_t uSystem);
    eRNX_ERROR WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& roRecord, uint32_t uSystem);
    eRNX_ERROR WriteGalileoEphemeris(const RNX_GALEPHEMERIS& roRecord, uint32_t uSystem);
    eRNX_ERROR WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& roRecord, uint32_t uSystem);
    eRNX_ERROR WriteQzssEphemeris(const RNX_GPSEPHEMERIS& roRecord, uint32_t uSystem);
    eRNX_ERROR WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& roRecord, uint32_t uSystem);

    // ---- state ----
    FILE* pFile = nullptr;                           // owned
    CRnxLineWriter* pLineWriter = nullptr;           // owned
    RNX_DATETIME oHeaderEpoch;                       // message that opened the current file
    RNX_DATETIME oLastEpoch;                         // last message written
    RNX_NAVFILE oNavFile;                            // header content of every file of this writer
    std::map<int32_t, RNX_LEAPSECONDS> mLeapSeconds; // by time system of the values, 0 = every system
    bool bAppending = false;                         // the current file was reopened for appending
    bool bOpenFailed = false;                        // the current file could not be opened
    bool bCheckOnly = false;                         // messages are formatted, not written
    bool bNamingShared = false;                      // counted-name settings came from the template
    std::map<std::string, uint32_t> mFileVersions;   // version code each header written named, by path
    uint32_t uHeldVersionCode = 0;                   // this writer's own while a file of another is appended to
    bool bVersionHeld = false;

private:
    // A message of the system, refused below the system's minimum version, formatted and written.
    template <class TRecord>
    eRNX_ERROR WriteEphemeris(uint32_t uMessageSystem,
                              eRNX_ERROR (CRnxKeywordWriter::*pfnFormat)(std::string&, const TRecord&) const,
                              const TRecord& roRecord, uint32_t uSystem)
    {
        if (uVersionCode < MinimumVersionCode(uMessageSystem))
            return eRNX_E_NOT_SUPPORTED_BY_VERSION;
        // A message under another system's letter, or of a satellite outside its system's range,
        // would not be read back.
        if (roRecord.uSystem != uMessageSystem || !RnxIsSatelliteInRange(uMessageSystem, roRecord.uSatellite))
            return eRNX_W_DATA_INVALID;
        // A refused message never closes a file or makes a header. A message is formatted in the
        // version of the file it goes to: one that begins a file, in that file's header version.
        const uint32_t uFormatVersion = BeginsFile(roRecord.oToc) ? HeaderVersionCode(roRecord.oToc) : uVersionCode;
        if (uFormatVersion < MinimumVersionCode(uMessageSystem))
            return eRNX_E_NOT_SUPPORTED_BY_VERSION;
        std::string sText;
        const uint32_t uOwnVersion = uVersionCode;
        uVersionCode = uFormatVersion;
        eRNX_ERROR eFormat = (this->*pfnFormat)(sText, roRecord);
        uVersionCode = uOwnVersion;
        if (eFormat != eRNX_S_OK || bCheckOnly)
            return eFormat;
        bool bSkip = false;
        const eRNX_ERROR eResult = PrepareMessage(uSystem, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc, bSkip);
        if (bSkip)
            return eRNX_S_OK;
        // A new file may name another version than the one the message was formatted in.
        if (uVersionCode != uFormatVersion) {
            if (uVersionCode < MinimumVersionCode(uMessageSystem))
                return eRNX_E_NOT_SUPPORTED_BY_VERSION;
            eFormat = (this->*pfnFormat)(sText, roRecord);
            if (eFormat != eRNX_S_OK)
                return eFormat;
        }
        return FinishMessage(roRecord.oToc, sText, eResult);
    }
    // Before a message: the file's system, the window and exclusions (rbSkip), the file of its
    // period and its header.
    eRNX_ERROR PrepareMessage(uint32_t uSystem, uint32_t uRecordSystem, uint8_t uSatellite, const RNX_DATETIME& roToc,
                              bool& rbSkip);
    // The message opens a file or begins its header: no header is written yet, or a new period.
    bool BeginsFile(const RNX_DATETIME& roToc) const;
    // The version code of the file a message of that time begins: the one the next header names,
    // or that of a file written before that it goes on with.
    uint32_t HeaderVersionCode(const RNX_DATETIME& roToc) const;
    // The version a file this writer begins anew is headed with.
    uint32_t NewFileVersionCode() const;
    // Writes the formatted message into the file.
    eRNX_ERROR FinishMessage(const RNX_DATETIME& roToc, const std::string& rsText, eRNX_ERROR eResult);
    // Stores a header text before the header; afterwards the label joins the next header and the
    // text is written over the old one when the file allows it and the length is unchanged.
    eRNX_ERROR StoreOrRewrite(eRNX_LABEL eLabel, const std::string& rsText);
    // Name of the next file from the naming settings and the header epoch.
    std::string BuildNextFileName();
    std::string NextFileName(const RNX_DATETIME& roEpoch) const;
};

#endif
