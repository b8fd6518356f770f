#pragma once

// Whether this computer has a connection to the internet, as far as the system can
// tell without sending anything: the system's network reachability when it knows it,
// otherwise whether a usable default route exists. The kind of connection is not told.
bool IsInternetConnected();
