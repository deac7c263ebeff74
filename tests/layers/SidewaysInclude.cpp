// Never compiles: the search engine sits below the file list, so the file list's headers are not on its
// include path. The test that builds this expects the compiler to say so.
#include "filelist/FileListModel.h"
