// The document templates of maps: the program's shell registers them at
// start-up, and the map centre opens and creates maps through them.
#pragma once

class CWinApp;
class CMultiDocTemplate;

namespace maps {

constexpr unsigned kDesignMapResource = 118;

// Adds the design-map template (".map" packages and single ".dgraph" /
// ".l2map" pages) and lets the map centre open maps through the application.
CMultiDocTemplate* RegisterMapTemplates(CWinApp& app);

} // namespace maps
