#pragma once

namespace activextest {
// Makes the simulator findable under the control's ProgID (natively; under Wine the COM
// server is registered by the test fixture).
void MakeControlAvailable();
}  // namespace activextest
