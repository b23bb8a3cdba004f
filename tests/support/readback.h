#ifndef KVORINEX_TESTS_READBACK_H
#define KVORINEX_TESTS_READBACK_H

// The read-back comparison: a file a writer wrote is read back with this library's reader and
// compared with what the writer accepted. A host notes what it gave and got 0 for in an expected
// object of the file type (CExpectedObs, CExpectedNav, CExpectedMet, CExpectedAux, CExpectedSbas),
// by hand (AddEpoch, AddGpsMessage, SetMarkerName, ...) or by writing through a recording input
// (CRecordingInputObs, ...Nav, ...Met, ...Aux, ...Sbas) that hands every call to the library's input
// and notes what it accepted. CompareObs, CompareNav, CompareMet, CompareAux and CompareSbas read the
// file and give a Result: ok, or the first difference as a sentence. No report of the read is
// allowed unless the expected object names it (ExpectReport, with its reason).
//
// What "equal" means for each item is stated once, at the top of the file type's header; the rules
// for numbers, texts and times that all of them use are in readback_common.h. Only the exported
// surface (Header/) is used.

#include "readback_common.h"
#include "readback_metaux.h"
#include "readback_nav.h"
#include "readback_obs.h"
#include "readback_sbas.h"

#endif
