#pragma once
// Installs the test stand-ins of every platform service (once per test, by the fixture).
namespace testsupport {
void installStandIns();
}
