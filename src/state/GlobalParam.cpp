/*
 * Defines the one shared game record, starting from its in-class defaults.
 */
#include "state/GlobalParam.h"

GlobalParamState GlobalParam;
