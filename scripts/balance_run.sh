#!/usr/bin/env bash
# Fights every campaign level against its reference army in the battle simulation and prints each result.
# Run after a change to the level curves in scripts/generate_campaign.py; uses the build of the given
# preset (default: dev).
set -euo pipefail
preset="${1:-dev}"
root="$(cd "$(dirname "$0")/.." && pwd)"
THORNVALE_BALANCE_ALL=1 "$root/build/$preset/tests/thornvale_tests" --gtest_filter='CampaignBalance.*'
