// pigfarm_clipreport: measures the game's generated clips as the game loads them.
//   pigfarm_clipreport CONTENT_DIR   one line a clip: kind, integrated loudness against its target,
//                                    true peak, a loop's seam step against its typical step
// Exits 1 when any clip misses its target, clips, or clicks at its loop point.
#include <iostream>

#include "tools/clipreport/ClipReport.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pigfarm_clipreport CONTENT_DIR  (the folder holding audio/...)\n";
    return 2;
  }
  return clipreport::ReportAll(argv[1], std::cout) == 0 ? 0 : 1;
}
