#ifndef KVORINEX_KVORINEX_H
#define KVORINEX_KVORINEX_H

// Everything a host compiles against.
#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxKeywords.h"
#include "RnxRecords.h"
#include "RnxNavRecords.h"
#include "RnxObsRecords.h"
#include "RnxInterfaces.h"
#include "RnxStringFormat.h"
#include "RnxWriterTypes.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputMet.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputSbas.h"
#include "IRnxWriterInputNav.h"
#include "IRnxReader.h"
// The reading side adds "IRnxReader.h" here, the writing side "IRnxWriter.h".

#endif
