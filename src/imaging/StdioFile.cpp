#include "imaging/StdioFile.h"

#include <fcntl.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>

#include "vcl/WideText.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace imaging {
namespace {

int OpenExclusive(const std::string& fileName) {
#ifdef _WIN32
  return _wopen(vcl::ToWide(fileName).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
#else
  return open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

std::FILE* StreamOver(int descriptor) {
#ifdef _WIN32
  std::FILE* stream = _fdopen(descriptor, "wb");
  if (!stream) _close(descriptor);
#else
  std::FILE* stream = fdopen(descriptor, "wb");
  if (!stream) close(descriptor);
#endif
  return stream;
}

// File names are UTF-8; the C runtime's narrow calls would read them in the ANSI code page.
std::FILE* OpenStream(const std::string& fileName, const char* mode) {
#ifdef _WIN32
  return _wfopen(vcl::ToWide(fileName).c_str(), vcl::ToWide(mode).c_str());
#else
  return std::fopen(fileName.c_str(), mode);
#endif
}

CreateResult FailureOf(int error) {
  return error == EACCES || error == EPERM ? CreateResult::Refused : CreateResult::Failed;
}

}  // namespace

#ifndef _WIN32  // Windows: StdioFileWindows.cpp
StdioFile OpenForReading(const std::string& fileName) {
  return StdioFile(OpenStream(fileName, "rb"));
}
#endif

std::optional<std::uint64_t> StreamSize(std::FILE* stream) {
#ifdef _WIN32
  struct _stat64 status;
  if (_fstat64(_fileno(stream), &status) != 0 || status.st_size < 0) return std::nullopt;
#else
  struct stat status;
  if (fstat(fileno(stream), &status) != 0 || status.st_size < 0) return std::nullopt;
#endif
  return static_cast<std::uint64_t>(status.st_size);
}

bool CloseStream(StdioFile& file) {
  std::FILE* stream = file.release();
  return stream && std::fclose(stream) == 0;
}

StdioFile CreateForWriting(const std::string& fileName, bool exclusive, CreateResult& result) {
  StdioFile file;
  if (!exclusive) {
    file.reset(OpenStream(fileName, "wb"));
    result = file ? CreateResult::Created : FailureOf(errno);
    return file;
  }
  const int descriptor = OpenExclusive(fileName);
  if (descriptor < 0) {
    result = errno == EEXIST ? CreateResult::AlreadyExists : FailureOf(errno);
    return file;
  }
  file.reset(StreamOver(descriptor));
  result = file ? CreateResult::Created : CreateResult::Failed;
  return file;
}

std::string CreateFailureText(const std::string& fileName, CreateResult result) {
  std::string text = "Can't create output file '" + fileName + "'";
  if (result != CreateResult::Refused) return text;
  const std::size_t slash = fileName.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? fileName : fileName.substr(0, slash);
  return text + ": Windows refused to write into " + folder +
         ". If Controlled folder access guards it, allow Glimpso in Windows Security: Virus & threat "
         "protection, Manage ransomware protection, Allow an app through Controlled folder access";
}

}  // namespace imaging
