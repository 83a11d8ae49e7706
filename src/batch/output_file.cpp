/*
 * Delivers a command's result to a file or the standard output, and lets the command find out
 * beforehand whether that can work. The write and the check both split the name into folder and
 * file and go through a DirectoryFileSystem with exact name matching, so they look at the same
 * target. Whether two paths are one file is decided by device and inode, not by spelling.
 */
#include "batch/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "pc/file_system.h"

namespace rk570::batch {

bool WriteOutputFile(const std::string& file, const std::string& text, std::ostream& err) {
  const FileInFolder where = SplitFileName(file);
  pc::DirectoryFileSystem files(where.Folder, pc::NameMatch::Exact);
  const Result<void> written = pc::WriteWholeFile(files, where.Name, text);
  if (!written) {
    PrintFailure(err, file, std::strerror(written.error().Errno));
    return false;
  }
  return true;
}

Result<void> OutputCanBeWritten(const std::string& file) {
  if (file == "-") return {};
  const FileInFolder where = SplitFileName(file);
  const auto refused = [](int error, std::string reason) {
    return tl::unexpected<Failure>(Failure{FailureKind::System, std::move(reason), error});
  };
  struct stat folder {};
  // The folder is examined first so that the message can name it; the errno of a failed write
  // alone would not tell folder from file.
  if (::stat(where.Folder.c_str(), &folder) != 0) {
    if (errno == ENOENT) return refused(ENOENT, "the folder " + where.Folder + " does not exist");
    return FailWithErrno(errno);
  }
  if (!S_ISDIR(folder.st_mode)) return refused(ENOTDIR, where.Folder + " is not a folder");
  if (where.Name.empty() || where.Name == "." || where.Name == "..") {
    return refused(EISDIR, "it is a folder");
  }
  pc::DirectoryFileSystem files(where.Folder, pc::NameMatch::Exact);
  const Result<std::unique_ptr<pc::FileWriter>> begun = files.BeginWrite(where.Name);
  if (begun) {
    (*begun)->Abandon();
    return {};
  }
  const int error = begun.error().Errno;
  switch (error) {
    case EISDIR:
      return refused(EISDIR, "it is a folder");
    case EINVAL:
      return refused(EINVAL, "it is not a regular file");
    case EACCES:
    case EPERM:
    case EROFS:
      // These errors can come from the folder or from the file itself, so the folder is blamed
      // only when access confirms it; otherwise the plain errno goes back.
      if (::access(where.Folder.c_str(), W_OK) != 0) {
        return refused(
            error, "the folder " + where.Folder + " cannot be written (" + ErrnoText(error) + ")");
      }
      break;
    default:
      break;
  }
  return FailWithErrno(error);
}

bool StandardOutputWritten(std::ostream& out, std::ostream& err) {
  // flush returns the stream, which tests false after an earlier failed << as well, so one check
  // at the end covers all the output before it.
  if (out.flush()) return true;
  err << "rk570: the standard output cannot be written\n";
  return false;
}

bool WriteCommandOutput(const std::string& output, const std::string& text, std::ostream& out,
                        std::ostream& err) {
  if (output != "-") return WriteOutputFile(output, text, err);
  out << text;
  return StandardOutputWritten(out, err);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // If either stat fails the answer is false, so two missing files do not count as the same.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool OutputIsNotTheInput(const std::string& input, const std::string& output, std::ostream& err) {
  if (output == "-") return true;
  struct stat in {};
  struct stat out {};
  const FileInFolder where = SplitFileName(input);
  // For "-" the open descriptor is examined, so a shell redirection from a.dat combined with the
  // output a.dat is caught too.
  const bool inputKnown =
      input == "-"
          ? ::fstat(STDIN_FILENO, &in) == 0
          : ::stat(pc::DirectoryFileSystem(where.Folder).PathOnDisk(where.Name).c_str(), &in) == 0;
  // An output that does not exist yet has no content to lose.
  if (!inputKnown || ::stat(output.c_str(), &out) != 0) return true;
  if (in.st_dev != out.st_dev || in.st_ino != out.st_ino) return true;
  PrintFailure(err, output,
               "the output would replace the input " + InputName(input) + "; nothing was written");
  return false;
}

}  // namespace rk570::batch
