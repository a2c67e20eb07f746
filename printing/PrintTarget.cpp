#include "PrintTarget.h"

namespace jianjie::printing {

PrintTarget::~PrintTarget() = default;

} // namespace jianjie::printing
