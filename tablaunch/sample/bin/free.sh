#!/bin/sh
# Prints the free space of the file system that holds the current folder.
df -h . | awk 'END { print "свободно " $4 " из " $2 }'
