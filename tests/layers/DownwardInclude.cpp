// Compiles: a library reaches its own folder and the layers below it.
#include "platform/Failure.h"
#include "search/Searcher.h"
