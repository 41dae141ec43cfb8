#include "curve/CurveComponent.h"

CurveComponent::CurveComponent() = default;
CurveComponent::~CurveComponent() = default;
