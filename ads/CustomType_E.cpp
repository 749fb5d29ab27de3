/*
 * Pairs each of the five enumerators with its own name as text, so a renamed enumerator needs both
 * halves of its pair changed.
 */
#include "ads/CustomType_E.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM(CustomType_E, {{"正常模板", CustomType_E::正常模板},
                                  {"设置签到", CustomType_E::设置签到},
                                  {"结算模板", CustomType_E::结算模板},
                                  {"自弹模板", CustomType_E::自弹模板},
                                  {"其他模板", CustomType_E::其他模板}});
