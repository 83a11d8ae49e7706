/*
 * Writes a result through a writer in the target's folder, each step running only if the one
 * before succeeded, so `result` keeps the first failure.
 */
#include "batch/output_file.h"

#include <cstring>
#include <memory>
#include <ostream>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "pc/file_system.h"

namespace rk570::batch {

bool WriteOutputFile(const std::string& file, const std::string& text, std::ostream& err) {
  const FileInFolder where = SplitFileName(file);
  pc::DirectoryFileSystem files(where.Folder);
  std::unique_ptr<pc::FileWriter> writer;
  pc::FileResult result = files.BeginWrite(where.Name, writer);
  if (result.ok()) result = writer->Write(text);
  if (result.ok()) result = writer->Commit();
  if (!result.ok()) {
    // The writer may still be null when BeginWrite itself failed. The message uses the stored
    // error number, so the cleanup cannot change the reason shown.
    if (writer) writer->Abandon();
    PrintFailure(err, file, std::strerror(result.error));
    return false;
  }
  return true;
}

}  // namespace rk570::batch
