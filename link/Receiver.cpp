#include "link/Receiver.h"

Receiver::Receiver() = default;
Receiver::~Receiver() = default;
