#ifndef KVORINEX_RNXREADER_H
#define KVORINEX_RNXREADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CErrorHandler.h"
#include "IRnxReader.h"
#include "RnxFreqManager.h"
#include "RnxKeywordInterpreter.h"
#include "RnxReaderFileSource.h"
#include "RnxRecords.h"

class CRnxReaderBase;
class CRnxReaderObs;
class CRnxReaderFileSource;

// The reader facade: walks the inputs, opens, identifies and checks each source, runs the reader of
// its file type and keeps (observation readers with eRNX_RO_DOM) or deletes it.
//
// Calls made back into the facade from inside an output or listener operation are made safe:
// Convert returns eRNX_W_ALREADY_CONVERTING, and replacing the inputs or releasing the facade is
// carried out when the outermost Convert or ReadStation returns (a replacement ends that Convert
// after the reader that is running).
class CRnxReader : public IRnxReader, public CErrorHandler, public CRnxKeywordInterpreter {
public:
    CRnxReader();
    ~CRnxReader() override;
    CRnxReader(const CRnxReader&) = delete;
    CRnxReader& operator=(const CRnxReader&) = delete;

    void Release() override;
    void SetErrorListener(IRnxErrorListener* pErrorListener) override;
    void SetOutputSbas(IRnxReaderOutputSbas* pOutput) override;
    void SetOutputAux(IRnxReaderOutputAux* pOutput) override;
    void SetOutputMet(IRnxReaderOutputMet* pOutput) override;
    void SetOutputNav(IRnxReaderOutputNav* pOutput) override;
    void SetOutputObs(IRnxReaderOutputObs* pOutput) override;
    void SetFreqManager(IRnxReaderFreqManager* pFreqManager) override;
    uint32_t GetOptions(uint32_t& ruOptions) override;
    uint32_t SetOptions(const uint32_t& ruOptions) override;
    uint32_t SetOptions2(const uint32_t& ruOptions2) override;
    void SetInputFiles(const std::vector<std::string>& rvPaths) override;
    void SetInputSources(const std::vector<IRnxReaderDataSource*>& rvSources) override;
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roFirst) override;
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roLast) override;
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast) override;
    eRNX_ERROR Convert() override;
    eRNX_RUNSTATE GetState() override;
    eRNX_ERROR ReadStation(const RNX_OBSHEADER& roHeader) override;

    // Fields, in this order after the bases.
    IRnxReaderOutputObs* pOutputObs = nullptr;           // not owned
    IRnxReaderOutputNav* pOutputNav = nullptr;
    IRnxReaderOutputMet* pOutputMet = nullptr;
    IRnxReaderOutputAux* pOutputAux = nullptr;
    IRnxReaderOutputSbas* pOutputSbas = nullptr;
    IRnxReaderFreqManager* pHostFreqManager = nullptr;   // not owned
    CRnxFreqManager oFreqTable;                          // own GLONASS numbers, never reset
    uint32_t uOptions = 8;                               // eRNX_READEROPTION
    uint32_t uOptions2 = 0;                              // eRNX_READEROPTION2
    std::vector<IRnxReaderDataSource*> vSources;         // to convert, in order
    std::vector<CRnxReaderFileSource*> vOwnedSources;    // made by SetInputFiles
    size_t uCursor = 0;                                  // next source to process
    eRNX_RUNSTATE eState = eRNX_STATE_IDLE;
    CRnxReaderBase* pCurrentReader = nullptr;            // owned; running or paused
    uint32_t uCurrentFileType = 0;                       // eRNX_FILETYPE of the current source
    RNX_DATETIME oFirstEpoch;                            // window, all zero = open
    RNX_DATETIME oLastEpoch;
    uint32_t uStatus = 0;                                // eRNX_READSTATUS of the current reader
    std::vector<CRnxReaderObs*> vKeptReaders;            // owned; capacity 500 or more

private:
    eRNX_ERROR ConvertSources();
    eRNX_ERROR ProcessSources();
    eRNX_ERROR RunCurrentReader();
    // The one place where the reader of a file type is made; null when none is to run.
    CRnxReaderBase* CreateReader(uint32_t uFileType, IRnxReaderDataSource* pSource);
    void ConfigureReader(CRnxReaderBase& roReader, IRnxReaderDataSource* pSource);
    // A reader of a file type whose only output is pOutput; null when the host registered none.
    template <class TReader, class TOutput>
    static CRnxReaderBase* MakeReader(TOutput* pOutput)
    {
        if (!pOutput)
            return nullptr;
        TReader* pReader = new TReader();
        pReader->SetOutput(pOutput);
        return pReader;
    }
    void DropCurrentReader();   // closes its source
    void DropKeptReaders();
    void ReplaceInputFiles(const std::vector<std::string>& rvPaths);
    void ReplaceInputSources(const std::vector<IRnxReaderDataSource*>& rvSources);
    // Leaves an outer Convert or ReadStation: carries out what was deferred. True when the facade
    // was deleted.
    bool LeaveCall();

    uint32_t uCallDepth = 0;                             // Convert / ReadStation under way
    bool bReplacePending = false;
    bool bPendingAreFiles = false;
    std::vector<std::string> vPendingPaths;
    std::vector<IRnxReaderDataSource*> vPendingSources;
    bool bReleasePending = false;
    CRnxBlockKeeper oBlockKeeper;                        // the owned sources' block between sources
};

#endif
