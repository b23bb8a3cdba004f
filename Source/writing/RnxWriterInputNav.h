#ifndef KVORINEX_RNXWRITERINPUTNAV_H
#define KVORINEX_RNXWRITERINPUTNAV_H

#include <cstdint>
#include <string>

#include "CErrorHandler.h"
#include "IRnxWriterInputNav.h"
#include "RnxInterfaces.h"
#include "RnxWriterNav.h"

// The navigation writer input: up to nine file writers (0 the template, 1-7 the systems, 8 the
// mixed file), with system writers cloned from the template on demand. Routes every setting,
// header item and message; the result is the first non-zero one of the writers it routed to.
class CRnxWriterInputNav : public IRnxWriterInputNav, public CErrorHandler {
public:
    static constexpr uint32_t WriterCount = 9;
    static constexpr uint32_t MixedIndex = 8;

    CRnxWriterInputNav(IRnxErrorListener* pErrorListener, const uint32_t& ruSystemMask, uint32_t uVersionCode);
    ~CRnxWriterInputNav() override;

    CRnxWriterInputNav(const CRnxWriterInputNav&) = delete;
    CRnxWriterInputNav& operator=(const CRnxWriterInputNav&) = delete;

    // ---- IRnxWriterInputNav, slot order ----
    void Release() override;                                                                  // 0
    void GetOptions(uint32_t& ruOptions) override;                                            // 1
    void SetOptions(const uint32_t& ruOptions) override;                                      // 2
    void SetOutputMode(const uint32_t& ruOutputMode) override;                                // 3
    void SetSuppressedLabels(const uint64_t& ruLabelMask) override;                           // 4
    void ExcludeSystems(const uint32_t& ruSystemMask) override;                               // 5
    void AddExclusion(const RNX_OBSKEY& roKey) override;                                      // 6
    void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes) override;                 // 7
    void SetStationId(const std::string& rsStationId, const uint32_t& ruSystem) override;     // 8
    eRNX_ERROR SetOutputDirectory(const std::string& rsDirectory, const uint32_t& ruSystem) override; // 9
    void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension, const uint16_t& ruCounter,
                         const uint32_t& ruSystem) override;                                  // 10
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirstEpoch) override;                      // 11
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLastEpoch) override;                        // 12
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch) override; // 13
    eRNX_ERROR Flush() override;                                                              // 14
    eRNX_ERROR OpenFile(const std::string& rsFileName) override;                              // 15
    // 16 keeps the interface's not-implemented body.
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override;       // 17
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram) override;                   // 18
    eRNX_ERROR AddComment(const std::string& rsComment, const uint32_t& ruSystem) override;   // 19
    eRNX_ERROR SetIonosphericCorr(const RNX_IONOCORR& roCorrection) override;                 // 20
    eRNX_ERROR SetTimeSystemCorr(const RNX_TIMESYSCORR& roCorrection) override;               // 21
    eRNX_ERROR SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds) override;                 // 22
    eRNX_ERROR SetLeapSecondsValue(const uint32_t& ruLeapSeconds, const uint32_t& ruSystem) override; // 23
    eRNX_ERROR WriteGpsEphemeris(const RNX_GPSEPHEMERIS& roRecord) override;                  // 24
    eRNX_ERROR WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& roRecord) override;              // 25
    eRNX_ERROR WriteGalileoEphemeris(const RNX_GALEPHEMERIS& roRecord) override;              // 26
    eRNX_ERROR WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& roRecord) override;               // 27
    eRNX_ERROR WriteQzssEphemeris(const RNX_GPSEPHEMERIS& roRecord) override;                 // 28
    eRNX_ERROR WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& roRecord) override;                // 29
    eRNX_ERROR WriteSbasEphemeris(const void* pRecord) override;                              // 30

    // Makes sure writers[system] exists, cloning the template when the mask allows; null when it
    // cannot exist (also for a system above 8).
    CRnxWriterNav* GetNavWriter(const uint32_t& ruSystem);
    // Lets the writer see the paths the other writers of this input have written.
    void ShareWrittenPaths(CRnxWriterNav& roWriter);

    IRnxErrorListener* pErrorListener = nullptr;   // the facade's, not owned
    CRnxWriterNav* apWriters[WriterCount] = {};    // owned
    uint32_t uSystemMask = 0;
    uint32_t uVersionCode = 0;

private:
    // Calls the operation on every writer routed by the system (0: all, the mixed writer always);
    // the first non-zero result, 0 when none was called.
    template <class TOperation>
    eRNX_ERROR ForRouted(uint32_t uSystem, TOperation&& rOperation);
    template <class TOperation>
    eRNX_ERROR ForAll(TOperation&& rOperation);
    // A message or a header correction: the system's writer, then the mixed writer.
    template <class TOperation>
    eRNX_ERROR ForSystemAndMixed(uint32_t uSystem, TOperation&& rOperation);
    // A message: formatted by both writers first, then written by both or refused.
    template <class TOperation>
    eRNX_ERROR ForMessage(uint32_t uSystem, TOperation&& rOperation);
};

#endif
