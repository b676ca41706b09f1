#!/usr/bin/env bash
echo "The demo will generate a small sample host in a temporary directory, run pexor there"
echo "and show the report it wrote. The sample host generator is not built yet."
