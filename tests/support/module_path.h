#ifndef MESHPROPS_TESTS_MODULE_PATH_H
#define MESHPROPS_TESTS_MODULE_PATH_H

#include <string>

// The module file built for the in-process host, by module name.
inline std::string inprocessModulePath(const std::string& name) {
  return std::string(MESHPROPS_INPROCESS_MODULE_DIR) + "/" + name + ".mex";
}

#endif
