// The centre's interface lives beside its registration, so that every
// program that reaches the centre links the implementation too.
#include "findindex/FindindexCenter.h"

#include "findindex/FindindexCenterImpl.h"

FindindexCenter::~FindindexCenter() = default;

MODHUB_REGISTER_FACTORY(FindindexCenter, &findindex::FindindexCenterImpl::GetInstance)
