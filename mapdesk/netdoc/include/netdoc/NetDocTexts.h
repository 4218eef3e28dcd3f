// The texts and resource ids of the network-documentation actions.
#pragma once

namespace netdoc {

// Failure texts left in QVLastError (code -1).
inline constexpr const char* kIndexError = "The index is error.";
inline constexpr const char* kTempFileFailed = "Failed to create the temporary file.";
inline constexpr const char* kPngExportFailed = "Fialed to export png file.";
// A route propagation that the analysis could not draw ({0}: the destination).
inline constexpr const char* kPropagationNotDrawn =
    "The route propagation to {0} could not be drawn on this map.";
inline constexpr const char* kCsvWriteFailed = "Failed to write csv file.";
inline constexpr const char* kZipFailed = "Failed to zip the temporary file.";
inline constexpr const char* kNoFiles = "No Files.";
inline constexpr const char* kPathNotExisted = "Path not existed";
inline constexpr const char* kBaselineNeeded = "The baseline need be opened.";
inline constexpr const char* kMapOpenFailed = "Failed to open the map file {0}.";
// Design-reader filters of the configuration block: the reader is not built yet.
inline constexpr const char* kDesignReaderMissing = "The design reader is not in this version yet.";
// The Visio writer is not built yet: ExportMapVisio fails with this.
inline constexpr const char* kVisioNotYet = "The Visio drawing of a map is not in this version yet.";

// Prefixes and extensions of the temporary files handed to the generator.
inline constexpr const char* kTempPrefix = "NDO";
inline constexpr const char* kRoutePrefix = "RTP";
inline constexpr const char* kPngExt = ".png";
inline constexpr const char* kVisioExt = ".vsd";
inline constexpr const char* kCsvExt = ".csv";
inline constexpr const char* kZipExt = ".zip";
inline constexpr const char* kMapExt = ".dgraph";

// Group icons of the program module the generator refers to.
inline constexpr int kIconL2Map = 3672;
inline constexpr int kIconMap = 3673;
inline constexpr int kIconVisio = 3798;
inline constexpr int kIconZip = 3799;
inline constexpr int kIconNetworkDoc = 3870;

// Map types of CNetMap::GetNetMapType.
inline constexpr int kMapTypeL3 = 1;
inline constexpr int kMapTypeL2 = 2;

} // namespace netdoc
