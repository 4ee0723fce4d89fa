#pragma once

// Everything the end-to-end tests use to drive the program and its peers.
#include "e2e/support/ChainViewerPeer.h"
#include "e2e/support/ClipboardAccess.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/PeerProcess.h"
#include "e2e/support/TestFiles.h"
