// The reader settings of a fuzzed run, taken from a fixed block at the front of the input, and
// the sources, cut from the rest at each record-separator byte (0x1E). A seed is the block
// followed by one or more RINEX texts joined with that byte. The last 16 bytes of the block are
// the harness's own (the pause target's schedule), so that the reading targets share their seeds.
#ifndef KVORINEX_FUZZ_READ_SETUP_H
#define KVORINEX_FUZZ_READ_SETUP_H

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "fuzz_input.h"
#include "fuzz_source.h"

// A host manager that knows no frequency: zero, NaN, negative and failure codes.
class CFuzzFreqManager : public IRnxReaderFreqManager {
public:
    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                            const uint32_t&) override
    {
        static const double adAnswers[] = {1575.42e6, 0.0, -1.0, 1e300, 1602e6};
        rdFrequency = adAnswers[(static_cast<uint32_t>(roSignal.iSystem + riSlot) + roSignal.oCode.uBand) % 5];
        return roSignal.iSystem % 3 == 0 ? eRNX_E_NONIMPL : eRNX_S_OK;
    }
    eRNX_ERROR GetWavelength(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdWavelength,
                             const uint32_t& ruVersion) override
    {
        double dFrequency = 0.0;
        const eRNX_ERROR eResult = GetFrequency(roSignal, riSlot, dFrequency, ruVersion);
        rdWavelength = 299792458.0 / dFrequency;   // inf, negative or tiny on purpose
        return eResult;
    }
};

struct FuzzReadSetup {
    static constexpr size_t kBlockSize = 40;
    static constexpr size_t kHarnessBytes = 16;

    uint32_t uOptions = 8;
    uint32_t uOptions2 = 0;
    bool bListener = true;
    bool bHostFreq = false;
    uint8_t uWindow = 0;          // 0 none, 1 first, 2 last, 3 range
    RNX_DATETIME oFirst, oLast;
    bool bFiles = false;          // read through SetInputFiles instead of host sources
    bool bNullEntry = false;      // a null source in the list
    uint8_t uFailOpen = 0;        // bit per source: Open fails
    uint8_t uFailName = 0;        // bit per source: GetName fails
    uint8_t uReplays = 0;         // ReadStation calls after the run
    uint8_t auSpare[4] = {};
    uint8_t auHarness[kHarnessBytes] = {};

    std::vector<std::string> vTexts;

    // Cuts the settings block (zero-filled when the input is shorter) and the texts.
    void Parse(const uint8_t* pData, size_t uSize)
    {
        uint8_t auBlock[kBlockSize] = {};
        const size_t uBlock = uSize < kBlockSize ? uSize : kBlockSize;
        for (size_t u = 0; u < uBlock; ++u)
            auBlock[u] = pData[u];
        CFuzzInput oIn(auBlock, kBlockSize);
        const uint8_t uOpt = oIn.U8();
        // A zero block gives the reader's defaults.
        uOptions = (uOpt & 0x0F) ^ eRNX_RO_APPLY_PHASE_SHIFTS;
        if (uOpt & 0x10)
            uOptions |= eRNX_RO_KEEP_ZERO_VALUES;
        if (uOpt & 0x20)
            uOptions |= 0xFFFF0000u;   // bits no one tests
        const uint8_t uOpt2 = oIn.U8();
        uOptions2 = uOpt2 & 3;
        bListener = (uOpt2 & 0x04) == 0;
        bHostFreq = (uOpt2 & 0x08) != 0;
        bFiles = (uOpt2 & 0x10) != 0;
        bNullEntry = (uOpt2 & 0x20) != 0;
        uWindow = oIn.U8() % 4;
        oFirst = BlockEpoch(oIn);
        oLast = BlockEpoch(oIn);
        uFailOpen = oIn.U8();
        uFailName = oIn.U8();
        uReplays = oIn.U8() % 8;
        for (uint8_t& ru : auSpare)
            ru = oIn.U8();
        for (uint8_t& ru : auHarness)
            ru = oIn.U8();

        vTexts.clear();
        std::string sText;
        for (size_t u = uBlock; u < uSize; ++u) {
            if (pData[u] == 0x1E) {
                vTexts.push_back(sText);
                sText.clear();
                if (vTexts.size() == 7)
                    break;
            } else {
                sText += static_cast<char>(pData[u]);
            }
        }
        vTexts.push_back(sText);
    }

    static RNX_DATETIME BlockEpoch(CFuzzInput& roIn)
    {
        RNX_DATETIME o;
        const uint8_t uSystem = roIn.U8();
        o.uTimeSystem = uSystem % 10;
        const uint8_t auField[6] = {roIn.U8(), roIn.U8(), roIn.U8(), roIn.U8(), roIn.U8(), roIn.U8()};
        if (uSystem >= 240) {
            o.uYear = static_cast<uint16_t>(1975 + auField[0]);
            o.uMonth = auField[1] % 14;
            o.uDay = auField[2] % 33;
            o.uHour = auField[3] % 26;
            o.uMinute = auField[4] % 62;
            o.dSeconds = auField[5] % 62 + 0.5;
        } else if (uSystem != 0) {
            o.uYear = static_cast<uint16_t>(2000 + auField[0] % 32);
            o.uMonth = static_cast<uint8_t>(1 + auField[1] % 12);
            o.uDay = static_cast<uint8_t>(1 + auField[2] % 31);
            o.uHour = auField[3] % 24;
            o.uMinute = auField[4] % 60;
            o.dSeconds = auField[5] % 60;
        }
        return o;
    }

    // Options, window and frequency manager on a new reader.
    void Apply(IRnxReader& roReader, IRnxReaderFreqManager& roFreq) const
    {
        roReader.SetOptions(uOptions);
        roReader.SetOptions2(uOptions2);
        if (bHostFreq)
            roReader.SetFreqManager(&roFreq);
        if (uWindow == 1)
            roReader.SetFirstEpoch(oFirst);
        else if (uWindow == 2)
            roReader.SetLastEpoch(oLast);
        else if (uWindow == 3)
            roReader.SetEpochRange(oFirst, oLast);
    }
};

// The inputs of one reader: host sources over the texts, or files in a scratch folder.
class CFuzzInputs {
public:
    CFuzzInputs(const FuzzReadSetup& roSetup, const std::string& rsFolder)
    {
        for (size_t u = 0; u < roSetup.vTexts.size(); ++u) {
            const std::string sName = rsFolder.empty() ? "source" + std::to_string(u)
                                                       : rsFolder + "/source" + std::to_string(u) + ".rnx";
            vSources.emplace_back(new CFuzzSource(roSetup.vTexts[u], sName));
            vSources.back()->bFailOpen = (roSetup.uFailOpen >> u & 1) != 0 && (roSetup.uFailOpen & 0x80) != 0;
            vSources.back()->bFailName = (roSetup.uFailName >> u & 1) != 0 && (roSetup.uFailName & 0x80) != 0;
            if (!rsFolder.empty()) {
                std::ofstream oOut(sName, std::ios::binary);
                oOut << roSetup.vTexts[u];
                vPaths.push_back(sName);
            }
        }
        if (!rsFolder.empty() && roSetup.bNullEntry)
            vPaths.push_back(rsFolder + "/missing.rnx");
    }

    void Register(IRnxReader& roReader, const FuzzReadSetup& roSetup)
    {
        if (!vPaths.empty()) {
            roReader.SetInputFiles(vPaths);
            return;
        }
        std::vector<IRnxReaderDataSource*> v;
        for (auto& rp : vSources)
            v.push_back(rp.get());
        if (roSetup.bNullEntry)
            v.insert(v.begin() + static_cast<long>(roSetup.auSpare[0] % (v.size() + 1)), nullptr);
        roReader.SetInputSources(v);
    }

    void Rearm()
    {
        for (auto& rp : vSources)
            rp->Rearm();
    }

    // A source left open after the reader was released.
    bool AnyOpen() const
    {
        for (const auto& rp : vSources)
            if (rp->IsOpen())
                return true;
        return false;
    }

    std::vector<std::unique_ptr<CFuzzSource>> vSources;
    std::vector<std::string> vPaths;
};

#endif
