// One school of the school list, uploaded field by field in this order.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct STRUCT_SCHOOL_INFO {
  int32_t admisstions = 0;
  std::string addressCode = " ";
  int32_t deptID = 0;
  double lat = 0;  // latitude
  double Ing = 0;  // longitude
  int32_t schID = 0;
  std::string schName = " ";
  int32_t schType = 0;
};

}  // namespace fw
