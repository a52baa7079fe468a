#pragma once

#include "gallery/generator/FolderNames.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/PictureWriter.h"
#include "gallery/generator/RunSnapshot.h"
#include "gallery/generator/RunTesting.h"
#include "gallery/generator/TextWriter.h"
#include "gallery/generator/WriteFailure.h"

#include <QString>
#include <atomic>
#include <vector>

// The state of one generation run, shared by its steps: GalleryRun.cpp (the
// run's order and the "anx" files), PicturePass.cpp (the pictures, their
// thumbnails and copies) and GalleryPages.cpp (the index and picture
// pages). Generation thread only, but for the folder names and the
// sub-folders, which the picture workers read while the pass runs (see
// FolderNames).
namespace gen {

// What the pass keeps of every processed picture (the per-picture lists).
struct Entry {
  QString base, nameThb, namePct, copyName, ext, date, sizeOrg, attrThb, attrPct;
  int thbW = 0, thbH = 0;
};

class Run {
public:
  Run(const RunSnapshot &s, RunProgress &p);

  void go();

  RunResult result() && { return std::move(r_); }
  RunResult &result() & { return r_; }

private:
  bool stopped() const { return stop_->load(); }
  // The stop request read at one of the run's stop points (the tests' hook
  // called first); a stop seen is recorded.
  bool stopAt(testing::RunStep step, int position);

  void count(WriteOutcome o) {
    if (o == WriteOutcome::Written)
      ++r_.written;
    else if (o == WriteOutcome::Kept)
      ++r_.kept;
  }
  bool text(const QString &t, const QString &folder, const QString &name) {
    const WriteOutcome o = SauvTxt(t, folder, name, &names_, &sys_);
    count(o);
    return o != WriteOutcome::Failed;
  }
  // A file of the gallery that could not be written: reported under `name`
  // with the system's reason of the last write.
  void writeFailure(const QString &name) {
    r_.failures << WriteFailureLine(name, sys_);
    writeFailed_ = true;
  }

  void writeAnx();
  void picturePass();
  // The copy of a source file into "orgs": its unchanged bytes.
  WriteOutcome copyOrg(const QString &source, const QString &name);

  QString pageFile(int i) const { return LinkName(entries_[i].base) + QStringLiteral(".html"); }
  void indexStage();
  QString picturePage(int n, const QString &indexName) const;

  const RunSnapshot &s_;
  RunProgress &p_;
  const std::atomic<bool> *stop_;
  RunResult r_;
  FolderNames names_;
  QString anx_, pages_, thumbs_, picts_, orgs_;
  std::vector<Entry> entries_;
  int cdrW_ = 0, cdrH_ = 0;
  int sys_ = 0;              // the system's error number of the last failed write
  bool writeFailed_ = false; // a file of the gallery could not be written
};

} // namespace gen
