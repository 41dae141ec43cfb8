#include "curve/FrequencyResponseAndCrossoverComponent.h"

FrequencyResponseAndCrossoverComponent::FrequencyResponseAndCrossoverComponent() = default;
FrequencyResponseAndCrossoverComponent::~FrequencyResponseAndCrossoverComponent() = default;
