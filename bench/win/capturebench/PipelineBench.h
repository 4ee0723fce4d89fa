#pragma once

#include <string>
#include <vector>

// Times the capture pipeline once the bitmap is in hand (crop, overlay text, the numbered file
// at full size, the quarter-size thumbnail) against SaveToJpgFile of the same pixels alone,
// side by side in this process, and prints the medians and their ratios.
struct PipelineBenchOptions {
  struct Size {
    int width = 0;
    int height = 0;
  };
  std::vector<Size> sizes{{2560, 1440}, {3840, 2160}};
  int repetitions = 15;
  std::string overlay = "Glimpso capture benchmark";
  double target = 1.08;      // largest acceptable ratio of pipeline to plain save
  double exifTarget = 1.01;  // largest acceptable ratio of a save with the EXIF block to one without
};

// Returns false when a judged ratio is over the target.
bool RunPipelineBench(const PipelineBenchOptions& options);
