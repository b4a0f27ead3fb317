#include "statement_parts.h"

#include <cstdarg>

namespace meshread {
namespace {

bool recordFormatFailure(LineScanner& scanner, std::int64_t line, const char* fileName, ReadFailure& failure,
                         const char* description, va_list arguments) {
  if (scanner.window().failed()) {
    failure = scanner.window().failure();
  } else {
    setFormatFailureList(failure, fileName, line, description, arguments);
  }
  return false;
}

}  // namespace

bool failFormat(LineScanner& scanner, const char* fileName, ReadFailure& failure, const char* description, ...) {
  va_list arguments;
  va_start(arguments, description);
  recordFormatFailure(scanner, scanner.line(), fileName, failure, description, arguments);
  va_end(arguments);
  return false;
}

bool failFormatAt(LineScanner& scanner, std::int64_t line, const char* fileName, ReadFailure& failure,
                  const char* description, ...) {
  va_list arguments;
  va_start(arguments, description);
  recordFormatFailure(scanner, line, fileName, failure, description, arguments);
  va_end(arguments);
  return false;
}

}  // namespace meshread
