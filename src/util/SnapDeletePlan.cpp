#include "util/SnapDeletePlan.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::size_t kPathsShown = 10;

std::string PathList(const std::vector<std::string>& paths) {
  std::string list;
  for (std::size_t i = 0; i < paths.size() && i < kPathsShown; ++i) list += "\r\n" + paths[i];
  if (paths.size() > kPathsShown)
    list += "\r\n... and " + std::to_string(paths.size() - kPathsShown) + " more";
  return list;
}

std::string Screenshots(int count) {
  return std::to_string(count) + (count == 1 ? " screenshot" : " screenshots");
}

}  // namespace

RecycleResult RecycleResultOf(const std::optional<ShellDeleteReport>& report, bool stillThere, bool aborted) {
  if (!report) {
    if (stillThere) return aborted ? RecycleResult::Kept : RecycleResult::Failed;
    return RecycleResult::Deleted;
  }
  constexpr std::uint32_t kUserCancelled = 0x80270000;   // COPYENGINE_E_USER_CANCELLED
  constexpr std::uint32_t kCancelled = 0x80270001;       // COPYENGINE_E_CANCELLED
  constexpr std::uint32_t kErrorCancelled = 0x800704C7;  // HRESULT_FROM_WIN32(ERROR_CANCELLED)
  constexpr std::uint32_t kAbort = 0x80004004;           // E_ABORT
  const auto result = static_cast<std::uint32_t>(report->result);
  if (result & 0x80000000u) {
    const bool cancelled =
        result == kUserCancelled || result == kCancelled || result == kErrorCancelled || result == kAbort;
    return cancelled && stillThere ? RecycleResult::Kept : RecycleResult::Failed;
  }
  if (stillThere) return result == 0 ? RecycleResult::Failed : RecycleResult::Kept;
  return report->newlyCreated ? RecycleResult::Recycled : RecycleResult::Deleted;
}

GoneFiles SplitGoneByBinCount(int gone, long long binItemsBefore, long long binItemsAfter) {
  if (gone <= 0) return {};
  if (binItemsBefore < 0 || binItemsAfter < 0 || binItemsAfter <= binItemsBefore) return {0, gone};
  const int recycled = static_cast<int>(std::min<long long>(gone, binItemsAfter - binItemsBefore));
  return {recycled, gone - recycled};
}

bool RecycleBinTakesFiles(std::optional<std::uint32_t> nukeOnDelete,
                          std::optional<std::uint32_t> maxCapacity) {
  return nukeOnDelete.value_or(0) == 0 && maxCapacity.value_or(1) != 0;
}

bool NameIsInexact(const std::string& path) {
  return path.find("\xEF\xBF\xBD") != std::string::npos;
}

SnapDeletePlan PlanSnapDelete(const std::vector<std::string>& paths,
                              const std::function<std::string(const std::string& path)>& volumeOf,
                              const std::function<bool(const std::string& volume)>& hasRecycleBin) {
  SnapDeletePlan plan;
  std::map<std::string, bool> binOfVolume;
  const auto hasBin = [&](const std::string& path) {
    const std::string volume = volumeOf(path);
    const auto known = binOfVolume.find(volume);
    if (known != binOfVolume.end()) return known->second;
    return binOfVolume.emplace(volume, hasRecycleBin(volume)).first->second;
  };
  for (const std::string& path : paths) {
    if (NameIsInexact(path))
      plan.refused.push_back(path);
    else if (hasBin(path))
      plan.toRecycleBin.push_back(path);
    else
      plan.forGood.push_back(path);
  }
  return plan;
}

std::string RecycleQuestion(const std::vector<std::string>& paths) {
  const std::string what =
      paths.size() == 1 ? "this screenshot" : "these " + std::to_string(paths.size()) + " screenshots";
  return "Move " + what + " to the Recycle Bin?\r\n" + PathList(paths);
}

std::string DeleteForGoodQuestion(const std::vector<std::string>& paths) {
  const bool one = paths.size() == 1;
  return std::string(one ? "This screenshot" : "These " + std::to_string(paths.size()) + " screenshots") +
         " cannot go to the Recycle Bin (a network share or a removable drive has none, or its bin is "
         "switched off). Delete " +
         (one ? "it" : "them") + " for good, with no way back?\r\n" + PathList(paths);
}

std::string SnapDeleteOutcomeText(const SnapDeleteOutcome& outcome) {
  std::string text;
  bool named = false;  // the first part names the screenshots, the others only count
  const auto add = [&](int count, const std::string& first, const std::string& verb,
                       const std::string& rest) {
    if (count == 0) return;
    if (!text.empty()) text += ", ";
    if (named) {
      text += verb + std::to_string(count) + rest;
    } else {
      text += first + Screenshots(count) + rest;
      named = true;
    }
  };
  add(outcome.recycled, "Moved ", "moved ", " to the Recycle Bin");
  add(outcome.deleted, "Deleted ", "deleted ", " for good");
  add(outcome.kept, "Kept ", "kept ", "");
  if (outcome.failed > 0) {
    text += text.empty() ? Screenshots(outcome.failed) + " could not be deleted"
                         : ", " + std::to_string(outcome.failed) + " could not be deleted";
  }
  if (outcome.refused > 0) {
    const bool one = outcome.refused == 1;
    text += (text.empty() ? "Left " + Screenshots(outcome.refused)
                          : ", left " + std::to_string(outcome.refused)) +
            (one ? " alone: its name holds" : " alone: their names hold") +
            " characters Windows gave Glimpso only in part; delete " + (one ? "it" : "them") + " in Explorer";
  }
  return text;
}
