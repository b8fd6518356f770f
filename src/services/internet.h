#pragma once

// Whether the system has a way to the internet (a default route).
bool IsInternetConnected();
