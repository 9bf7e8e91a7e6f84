#include "core/uniType.h"

TSysParas SysParas;
